// Every screen fits the phone in the browser build too, in a phone held sideways and one held
// upright and in a desktop window. A short drawn run drives a level: the page's own full-screen
// button must keep clear of the game's pause button, and it tells the display the page hands the
// game (size, DPI, kind of pointer, safe area). The layout walk of tests/layout/screens.txt
// (expect-layout-fits on each screen) then runs headless on exactly that display: measuring text
// and placing boxes needs no drawing, and drawing every screen under a software rasteriser took
// most of this test's minutes.
'use strict';
const fs = require('fs');
const path = require('path');
const web = require('./browser.js');

// CSS pixels an inch the page takes: a touch screen's 160, a mouse's 96 (docs/web.md).
const profiles = [
  { name: '844x390@3', viewport: web.phone, perInch: 160 },
  { name: '390x844@3', viewport: { ...web.phone, width: 390, height: 844, isLandscape: false }, perInch: 160 },
  { name: 'desktop 1280x720', viewport: { width: 1280, height: 720, deviceScaleFactor: 1, isMobile: false,
    hasTouch: false, isLandscape: true }, perInch: 96 },
];

const failures = [];
function check(what, ok, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ' (' + detail + ')' : ''}`);
  if (!ok) failures.push(what);
  return ok;
}

function overlap(a, b) {
  return Math.min(a.x + a.width, b.x + b.width) - Math.max(a.x, b.x) > 0.5 &&
         Math.min(a.y + a.height, b.y + b.height) - Math.max(a.y, b.y) > 0.5;
}

/// The display command of the automation script that stands for what the drawn page handed the game.
function displayLine(d) {
  const n = v => Number(v.toFixed(2));
  return `display ${d.width} ${d.height} ${n(d.dpi)} ${d.touch ? 'touch' : 'mouse'} ` +
    `${n(d.inset.left)} ${n(d.inset.top)} ${n(d.inset.right)} ${n(d.inset.bottom)}`;
}

async function walkScreens(session, profile, display, walkDir) {
  const name = profile.name.replace(/[^0-9a-z]+/gi, '-') + '.txt';
  fs.writeFileSync(path.join(walkDir, name), displayLine(display) + '\n' +
    fs.readFileSync(path.join(web.repo, 'tests/layout/screens.txt'), 'utf8'));
  const { page, lines } = await web.openPage(session, `script=layout-walk/${name}&headless=1`, { profile: profile.viewport });
  const code = await web.exitCode(page, lines);
  const faults = lines.filter(l => /^E \d+ /.test(l));
  for (const f of faults) console.log('  ' + f);
  check(`${profile.name}: every screen fits ${display.width}x${display.height} at ${display.dpi.toFixed(0)} dpi`,
    code === 0 && faults.length === 0, `exit ${code}, ${faults.length} faults`);
  await page.close();
}

/// Drives a level drawn; checks the pause and full-screen buttons and returns the display the
/// game was handed (null when the pause button never showed).
async function fullscreenBesidePause(session, profile) {
  const { page } = await web.openPage(session, 'script=web-fixtures/layout-driving.txt', { profile: profile.viewport });
  const coarse = await page.evaluate(() => matchMedia('(pointer: coarse)').matches);
  check(`${profile.name}: the page reports the pointer of its kind of screen`, coarse === profile.viewport.hasTouch);
  const pauseCss = async () => page.evaluate(() => {
    const o = JSON.parse(Module.ccall('straddle_object', 'string', ['string'], ['Pause']));
    const c = document.getElementById('canvas');
    const s = c.clientWidth / c.width;
    return o && o.width > 0 ? { x: o.x * s, y: o.y * s, width: o.width * s, height: o.height * s } : null;
  }).catch(() => null);
  const started = Date.now();
  let pause = null;
  while (!pause && Date.now() - started < 300000) {
    await new Promise(r => setTimeout(r, 250));
    pause = await pauseCss();
  }
  if (!check(`${profile.name}: the pause button is shown while driving`, !!pause)) { await page.close(); return null; }
  await new Promise(r => setTimeout(r, 800));  // the page places its button four times a second
  const button = await page.evaluate(() => {
    const r = document.getElementById('fullscreen').getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });
  const view = profile.viewport;
  const millimetres = pause.width / profile.perInch * 25.4;
  check(`${profile.name}: the pause button is a fingertip wide`, millimetres >= 8.95, `${millimetres.toFixed(1)} mm`);
  check(`${profile.name}: the pause button is on screen`, pause.x >= 0 && pause.y >= 0 &&
    pause.x + pause.width <= view.width + 0.5 && pause.y + pause.height <= view.height + 0.5, JSON.stringify(pause));
  check(`${profile.name}: the full-screen button keeps clear of the pause button`, !overlap(button, pause),
    `button ${JSON.stringify(button)}, pause ${JSON.stringify(pause)}`);
  check(`${profile.name}: the full-screen button is on screen`, button.x >= 0 && button.y >= 0, JSON.stringify(button));
  // As the window reads it every frame: drawable pixels, CSS pixels an inch times drawable pixels
  // a CSS pixel, the safe area in drawable pixels.
  const display = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const ratio = c.width / Math.max(c.clientWidth, 1);
    const coarse = matchMedia('(pointer: coarse)').matches;
    const s = Module.safeArea || {};
    const inset = {};
    for (const k of ['left', 'top', 'right', 'bottom']) inset[k] = (s[k] || 0) * ratio;
    return { width: c.width, height: c.height, dpi: (coarse ? 160 : 96) * ratio, touch: coarse, inset };
  });
  await page.screenshot({ path: path.join(web.artefactDir('layout'), `${profile.name}-driving.png`) });
  await page.close();
  return display;
}

async function main() {
  const walkDir = web.artefactDir('layout-walk');
  const session = await web.launch([], { '/layout-walk': walkDir });
  try {
    for (const profile of profiles) {
      const display = await fullscreenBesidePause(session, profile);
      if (display) await walkScreens(session, profile, display, walkDir);
    }
  } finally {
    await session.close();
  }
  if (failures.length) {
    console.log(`${failures.length} failed: ${failures.join('; ')}`);
    process.exit(1);
  }
  console.log('every screen fits both phones and the desktop window');
}

main().catch(e => { console.error(e); process.exit(1); });
