// Every screen fits the phone in the browser build too: the layout walk of tests/layout/screens.txt
// (expect-layout-fits on each screen) runs drawn, in a phone held sideways and one held upright
// and in a desktop window, with the DPI and safe area the page hands the game; then, while
// driving, the page's own full-screen button must keep clear of the game's pause button.
'use strict';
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

async function walkScreens(session, profile) {
  const { page, lines } = await web.openPage(session, 'script=layout/screens.txt', { profile: profile.viewport });
  const coarse = await page.evaluate(() => matchMedia('(pointer: coarse)').matches);
  check(`${profile.name}: the page reports the pointer of its kind of screen`, coarse === profile.viewport.hasTouch);
  const code = await web.exitCode(page, lines);
  const faults = lines.filter(l => /^E \d+ /.test(l));
  for (const f of faults) console.log('  ' + f);
  check(`${profile.name}: every screen fits`, code === 0 && faults.length === 0, `exit ${code}, ${faults.length} faults`);
  await page.screenshot({ path: path.join(web.artefactDir('layout'), `${profile.name}-last-screen.png`) });
  await page.close();
}

async function fullscreenBesidePause(session, profile) {
  const { page } = await web.openPage(session, 'script=web-fixtures/layout-driving.txt', { profile: profile.viewport });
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
  if (!check(`${profile.name}: the pause button is shown while driving`, !!pause)) { await page.close(); return; }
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
  await page.close();
}

async function main() {
  const session = await web.launch([], { '/layout': path.join(web.repo, 'tests/layout') });
  try {
    for (const profile of profiles) {
      await walkScreens(session, profile);
      await fullscreenBesidePause(session, profile);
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
