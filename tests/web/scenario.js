// Runs one scenario of tests/scenarios in the browser build (headless, in the phone profile) and
// checks that it passes with the same log as the native build.
//   node tests/web/scenario.js NATIVE_BINARY SCENARIO.txt
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const web = require('./browser.js');

// Both builds hand the outside services' answers to the game on fixed frames in a scripted run
// (the answer gate), so every line must match, frame number included. The level drives
// (level_NN_drive*.txt) are button timelines planned against the native physics to the last bit;
// they pass here because the browser's physics gives the same bits (docs/web.md, "Same physics").

function nativeLog(binary, script) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'straddle-native-'));
  const run = spawnSync(binary, ['--headless', '--script', script, '--data-dir', data], { encoding: 'utf8',
    maxBuffer: 64 << 20 });
  fs.rmSync(data, { recursive: true, force: true });
  return { code: run.status, lines: web.logLines(run.stdout.split('\n')) };
}

async function main() {
  const [binary, script] = process.argv.slice(2);
  if (!binary || !script) { console.error('usage: scenario.js NATIVE_BINARY SCENARIO.txt'); process.exit(2); }
  const name = path.relative(path.join(web.repo, 'tests/scenarios'), path.resolve(script));
  const session = await web.launch();
  let code, lines, counted;
  try {
    const opened = await web.openPage(session, `headless=1&script=scenarios/${name.split(path.sep).map(encodeURIComponent).join('/')}`);
    code = await web.exitCode(opened.page, opened.lines);
    lines = opened.lines;
    counted = await opened.page.evaluate(() => window.straddle.frames);
  } finally {
    await session.close();
  }
  const browserLog = web.logLines(lines);
  fs.writeFileSync(path.join(web.artefactDir('scenarios'), name.replace(/\.txt$/, '.log').replace(/[\\/]/g, '-')), lines.join('\n') + '\n');
  const native = nativeLog(binary, script);
  let failed = false;
  if (code !== native.code) {
    console.log(`exit code ${code} in the browser, ${native.code} natively`);
    failed = true;
  }
  const a = browserLog, b = native.lines;
  for (let i = 0; i < Math.max(a.length, b.length); i++) {
    if (a[i] !== b[i]) {
      console.log(`log differs at line ${i + 1}:\n  browser: ${a[i] ?? '(none)'}\n  native:  ${b[i] ?? '(none)'}`);
      failed = true;
      break;
    }
  }
  // The page's frame count (what tools waiting on game time and the benchmarks read) is whole
  // once the exit line is out: it takes in the frames of the last animation frame too.
  const lastLogged = a.length ? Number(a[a.length - 1].split(' ')[1]) : 0;
  if (counted < lastLogged) {
    console.log(`the page counted ${counted} frames at the exit, the log reaches frame ${lastLogged}`);
    failed = true;
  }
  if (code !== 0) console.log(lines.filter(l => !/^I /.test(l)).join('\n'));
  console.log(`${name}: exit ${code}, ${a.length} log lines${failed ? '' : ', same as native'}`);
  process.exit(failed ? 1 : 0);
}

main().catch(e => { console.error(e); process.exit(1); });
