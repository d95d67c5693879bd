// A desktop browser: mouse clicks where the buttons are drawn, on a 1280x720 window without
// touch, through consent, Play, mission 1, level 0 and Start; then the arrow key drives.
'use strict';
const web = require('./browser.js');

async function main() {
  const session = await web.launch();
  let failed = 0;
  const check = (what, ok) => { console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`); if (!ok) failed++; };
  try {
    const { page, lines } = await web.openPage(session, '',
      { profile: { width: 1280, height: 720, deviceScaleFactor: 1, isMobile: false, hasTouch: false } });
    const object = n => page.evaluate(n => Module.calledRun ? JSON.parse(Module.ccall('straddle_object', 'string', ['string'], [n])) : null, n);
    const waitFor = async (what, test) => {
      const started = Date.now();
      for (;;) {
        const v = await test();
        if (v) return v;
        if (Date.now() - started > 180000) throw new Error('gave up waiting for ' + what);
        await new Promise(r => setTimeout(r, 100));
      }
    };
    const button = async n => { const o = await object(n); return o && o.interactable && o.width > 0 ? o : null; };
    const click = async n => {
      const o = await waitFor(n, () => button(n));
      const s = await page.evaluate(() => { const c = document.getElementById('canvas'); return c.clientWidth / c.width; });
      await page.mouse.move((o.x + o.width / 2) * s, (o.y + o.height / 2) * s);
      await page.mouse.down();
      await new Promise(r => setTimeout(r, 150));
      await page.mouse.up();
    };
    await click('Agree');
    await click('Play');
    await waitFor('the mission advert to go', async () => !(await object('MissionAdOverlay')));
    await click('Mission 1');
    await click('Level 0');
    await click('Start');
    check('the mouse works the menus', !!(await waitFor('Gas', () => button('Gas'))));
    const before = await object('Car blue_1');
    await page.keyboard.down('ArrowUp');
    await new Promise(r => setTimeout(r, 3000));
    await page.keyboard.up('ArrowUp');
    const after = await object('Car blue_1');
    const moved = Math.hypot(after.position[0] - before.position[0], after.position[2] - before.position[2]);
    check(`the Up arrow drives the car (${moved.toFixed(2)} m)`, moved > 0.5);
    check('no page errors', !lines.some(l => l.startsWith('pageerror')));
  } finally {
    await session.close();
  }
  process.exit(failed ? 1 : 0);
}

main().catch(e => { console.error(e); process.exit(1); });
