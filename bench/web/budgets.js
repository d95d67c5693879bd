// The web build's budgets, measured (not a test: figures for the notes and docs/web.md).
//   node bench/web/budgets.js [--runs N] [--only sizes|first|rate|drawn] NATIVE_BINARY
//   (after scripts/web; needs tests/web's node packages; pin it with taskset for figures)
// - bytes of everything the first screen needs, raw, gzipped and brotli (bench/web/visits.js:
//   what crosses a phone's network)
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
  let raw = 0, gz = 0, br = 0;
  const brotli = bytes => zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  const files = ['index.html', 'address.js', 'page.js', 'page.css', 'straddle.js', 'straddle.wasm', 'straddle.data'];
  for (const f of files.filter(f => fs.existsSync(path.join(web.site, f)))) {
    const bytes = fs.readFileSync(path.join(web.site, f));
    const z = zlib.gzipSync(bytes, { level: 9 }).length, b = brotli(bytes);
    console.log(`  ${f.padEnd(14)} ${(bytes.length / 1048576).toFixed(2)} MB, gzipped ${(z / 1048576).toFixed(2)} MB, brotli ${(b / 1048576).toFixed(2)} MB`);
    raw += bytes.length;
    gz += z;
    br += b;
  }
  console.log(`first screen: ${(raw / 1048576).toFixed(2)} MB, gzipped ${(gz / 1048576).toFixed(2)} MB, ` +
              `brotli ${(br / 1048576).toFixed(2)} MB (budget 8 MB)`);
}

function nativeCpuSeconds(binary, script = level0) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'straddle-bench-'));
  const t = spawnSync('bash', ['-c', `TIMEFORMAT='%U %S'; time "${binary}" --headless --script "${script}" --data-dir "${data}" >/dev/null`],
    { encoding: 'utf8' });
  fs.rmSync(data, { recursive: true, force: true });
  const [user, sys] = t.stderr.trim().split('\n').pop().split(' ').map(Number);
  return user + sys;
}

const median = v => percentile(v, 0.5);
// The game's frames so far and the milliseconds spent running them (window.straddle, page.js).
const busyCounters = page => page.evaluate(() => ({ frames: window.straddle.frames, ms: window.straddle.busyMs }));
const percentile = (v, p) => { const s = [...v].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.ceil(p * s.length) - 1)]; };

function options() {
  const o = { runs: 5, only: null, binary: null };
  const a = process.argv.slice(2);
  for (let i = 0; i < a.length; i++) {
    if (a[i] === '--runs') o.runs = Math.max(1, Number(a[++i]) || 1);
    else if (a[i] === '--only') o.only = a[++i];
    else o.binary = a[i];
  }
  return o;
}

// First frame: navigation to the game's first drawn frame.
async function firstFrame(session) {
  const firsts = [];
  for (let i = 0; i < 3; i++) {
    const { page } = await web.openPage(session, '');
    await page.waitForFunction(() => window.straddle.firstFrameMs !== null, { timeout: 60000 });
    firsts.push(await page.evaluate(() => window.straddle.firstFrameMs));
    await page.close();
  }
  console.log(`first frame after navigation: ${firsts.map(f => f.toFixed(0)).join(', ')} ms (budget 3000 ms)`);
}

// Headless frames per CPU second: the game's own time inside the frame loop (one thread), each
// run in a fresh tab; the native build's whole process for the same script. Medians of the runs.
// The first run compiles the wasm on the spot (a first visit); later ones find the compiled code
// the browser kept, as a returning player's page does. The browser writes that cache a moment
// after its optimising compiler has run (about two seconds into Chromium's page), which any
// player's visit outlasts and a benchmark run does not: each tab stays open a little longer.
async function headlessRate(session, binary, runs) {
  const rates = [];
  let frames = 0;
  for (let i = 0; i < runs; i++) {
    const { page, lines } = await web.openPage(session, `headless=1&script=scenarios/${path.basename(level0)}`);
    await web.exitCode(page, lines);
    const run = await busyCounters(page);
    await new Promise(r => setTimeout(r, 3000));
    await page.close();
    frames = run.frames;
    rates.push(run.frames / (run.ms / 1000));
  }
  const browserRate = median(rates);
  console.log(`browser headless: ${frames} frames, ${browserRate.toFixed(0)} frames per CPU second ` +
              `(median of ${runs}: ${rates.map(r => r.toFixed(0)).join(', ')})`);
  if (!binary) return frames;
  const cpus = [];
  for (let i = 0; i < runs; i++) cpus.push(nativeCpuSeconds(binary));
  const nativeRate = frames / median(cpus);
  console.log(`native headless: ${frames} frames in ${median(cpus).toFixed(3)} CPU s, ${nativeRate.toFixed(0)} frames per CPU second ` +
              `(median of ${runs}); browser/native ${(browserRate / nativeRate).toFixed(2)} (budget at least 0.5), ` +
              `first run alone ${(rates[0] / nativeRate).toFixed(2)}`);
  return frames;
}

// A first visit past its warm-up: level 0 driven three times in one new tab (a fresh profile),
// the rate of the last two drives against the native build's for the same frames. The first
// drive compiles the code it calls on the spot; the figure says how fast a first-time player's
// game runs once that is done, and the first drive's own rate what the warm-up costs.
const drives = 3;
function repeatedDrive(dir) {
  const once = fs.readFileSync(level0, 'utf8');
  // The later drives start on the level screen the previous one ended on.
  const again = once.split('\n').filter(l => !/^(seconds|expect-scene 1)\b/.test(l)).join('\n');
  const file = path.join(dir, 'level_00_three_drives.txt');
  fs.writeFileSync(file, [once, ...Array(drives - 1).fill(again)].join('\n'));
  return file;
}

async function firstVisitSteady(binary, oneDrive) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'straddle-drives-'));
  try {
    const script = repeatedDrive(dir);
    const session = await web.launch([], { '/bench-scripts': dir });
    let first, last;
    try {
      const { page, lines } = await web.openPage(session, `headless=1&script=bench-scripts/${path.basename(script)}`);
      await page.waitForFunction(n => window.straddle.frames >= n, { polling: 1, timeout: 600000 }, oneDrive);
      first = await busyCounters(page);
      await web.exitCode(page, lines);
      last = await busyCounters(page);
    } finally {
      await session.close();
    }
    const browserFirst = first.frames / (first.ms / 1000);
    const browserLater = (last.frames - first.frames) / ((last.ms - first.ms) / 1000);
    console.log(`first visit, ${drives} drives in one tab: the first drive ${browserFirst.toFixed(0)} frames per CPU second, ` +
                `the later ${last.frames - first.frames} frames ${browserLater.toFixed(0)}`);
    if (!binary) return;
    const cpu = s => median([0, 1, 2, 3, 4].map(() => nativeCpuSeconds(binary, s)));
    const nativeLater = (last.frames - oneDrive) / (cpu(script) - cpu(level0));
    console.log(`native, the later drives: ${nativeLater.toFixed(0)} frames per CPU second; first visit after its first drive ` +
                `${(browserLater / nativeLater).toFixed(2)} of the native rate (budget at least 0.5)`);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Frame times while driving level 0 in a drawn page at pixel ratio 2.
async function drawnFrameTimes(session) {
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
  await drawn.page.close();
  console.log(`drawn at ${size.join('x')} (844x390 CSS px, ratio 2), SwiftShader, ${times.length} frames driving level 0: ` +
              `p50 ${percentile(times, 0.5).toFixed(1)} ms, p99 ${percentile(times, 0.99).toFixed(1)} ms`);
  // The game's own view of the same run, the renderer's tier included.
  const stats = drawn.lines.find(l => l.startsWith('stats:'));
  if (stats) console.log(`the game's ${stats}`);
}

// Each part in a browser of its own (a fresh profile): what one part compiled and cached does
// not speed up the next.
async function inFreshBrowser(part) {
  const session = await web.launch();
  try {
    return await part(session);
  } finally {
    await session.close();
  }
}

async function main() {
  const o = options();
  const want = part => !o.only || o.only === part;
  if (want('sizes')) sizes();
  if (want('first')) await inFreshBrowser(firstFrame);
  if (want('rate')) {
    const oneDrive = await inFreshBrowser(session => headlessRate(session, o.binary, o.runs));
    await firstVisitSteady(o.binary, oneDrive);
  }
  if (want('drawn')) await inFreshBrowser(drawnFrameTimes);
}

main().catch(e => { console.error(e); process.exit(1); });
