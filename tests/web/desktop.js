// A desktop browser: mouse clicks where the buttons are drawn, on a 1280x720 window without
// touch: consent, then Play opens the missions.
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
    check('the mouse works the menus', !!(await waitFor('Mission 1', () => button('Mission 1'))));
    check('no page errors', !lines.some(l => l.startsWith('pageerror')));
  } finally {
    await session.close();
  }
  process.exit(failed ? 1 : 0);
}

main().catch(e => { console.error(e); process.exit(1); });
