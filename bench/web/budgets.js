// The web build's budgets, measured (not a test: figures for the notes and docs/web.md).
//   node bench/web/budgets.js NATIVE_BINARY      (after scripts/web; needs tests/web's node packages)
// - bytes of everything the first screen needs, raw and gzipped
// - first frame after navigation in headless Chromium (phone profile)
// - headless frames per CPU second on level 0, browser and native
// - frame times p50/p99 at 844x390, pixel ratio 2, under SwiftShader, driving level 0
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { spawnSync } = require('child_process');
const web = require('../../tests/web/browser.js');

const level0 = path.join(web.repo, 'tests/scenarios/level_00_drive.txt');

function sizes() {
  let raw = 0, gz = 0;
  for (const f of ['index.html', 'page.js', 'page.css', 'straddle.js', 'straddle.wasm', 'straddle.data']) {
    const bytes = fs.readFileSync(path.join(web.site, f));
    const z = zlib.gzipSync(bytes, { level: 9 }).length;
    console.log(`  ${f.padEnd(14)} ${(bytes.length / 1048576).toFixed(2)} MB, gzipped ${(z / 1048576).toFixed(2)} MB`);
    raw += bytes.length;
    gz += z;
  }
  console.log(`first screen: ${(raw / 1048576).toFixed(2)} MB, gzipped ${(gz / 1048576).toFixed(2)} MB (budget 8 MB)`);
}

function nativeRate(binary) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'straddle-bench-'));
  const before = process.cpuUsage();
  const t = spawnSync('bash', ['-c', `TIMEFORMAT='%U %S'; time "${binary}" --headless --script "${level0}" --data-dir "${data}" >/dev/null`],
    { encoding: 'utf8' });
  fs.rmSync(data, { recursive: true, force: true });
  void before;
  const [user, sys] = t.stderr.trim().split('\n').pop().split(' ').map(Number);
  return user + sys;
}

const percentile = (v, p) => { const s = [...v].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.ceil(p * s.length) - 1)]; };

async function main() {
  const binary = process.argv[2];
  sizes();
  const session = await web.launch();
  try {
    // First frame: navigation to the game's first drawn frame.
    const firsts = [];
    for (let i = 0; i < 3; i++) {
      const { page } = await web.openPage(session, '');
      await page.waitForFunction(() => window.straddle.firstFrameMs !== null, { timeout: 60000 });
      firsts.push(await page.evaluate(() => window.straddle.firstFrameMs));
      await page.close();
    }
    console.log(`first frame after navigation: ${firsts.map(f => f.toFixed(0)).join(', ')} ms (budget 3000 ms)`);

    // Headless frames per CPU second: the game's own time inside the frame loop (one thread).
    const { page, lines } = await web.openPage(session, `headless=1&script=scenarios/${path.basename(level0)}`);
    await web.exitCode(page, lines);
    const run = await page.evaluate(() => ({ frames: window.straddle.frames, ms: window.straddle.busyMs }));
    await page.close();
    const browserRate = run.frames / (run.ms / 1000);
    console.log(`browser headless: ${run.frames} frames in ${(run.ms / 1000).toFixed(2)} s of frame loop, ${browserRate.toFixed(0)} frames per CPU second`);
    if (binary) {
      const cpu = nativeRate(binary);
      const nativeFrames = run.frames;
      console.log(`native headless: ${nativeFrames} frames in ${cpu.toFixed(2)} CPU s, ${(nativeFrames / cpu).toFixed(0)} frames per CPU second; ` +
                  `browser/native ${(browserRate / (nativeFrames / cpu)).toFixed(2)} (budget at least 0.5)`);
    }

    // Frame times while driving level 0 in a drawn page at pixel ratio 2.
    const profile = { ...web.phone, deviceScaleFactor: 2 };
    const drawn = await web.openPage(session, `script=scenarios/${path.basename(level0)}`, { profile });
    await drawn.page.evaluate(() => {
      window.frameTimes = [];
      let last = performance.now();
      const tick = now => { window.frameTimes.push(now - last); last = now; if (window.straddle.exitCode === null) requestAnimationFrame(tick); };
      requestAnimationFrame(tick);
    });
    await web.exitCode(drawn.page, drawn.lines, 1800000);
    const times = (await drawn.page.evaluate(() => window.frameTimes)).slice(30);
    const size = await drawn.page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    console.log(`drawn at ${size.join('x')} (844x390 CSS px, ratio 2), SwiftShader, ${times.length} frames driving level 0: ` +
                `p50 ${percentile(times, 0.5).toFixed(1)} ms, p99 ${percentile(times, 0.99).toFixed(1)} ms`);
  } finally {
    await session.close();
  }
}

main().catch(e => { console.error(e); process.exit(1); });
