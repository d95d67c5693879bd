// Acting as a player on a page of the game: where the game draws a button (read from its UI,
// scaled to CSS pixels), real touch events through the DevTools protocol, and waits on game time.
'use strict';

async function player(page) {
  const cdp = await page.createCDPSession();
  const object = name => page.evaluate(n => JSON.parse(Module.ccall('straddle_object', 'string', ['string'], [n])), name);
  // Canvas pixels to the page's CSS pixels, where touches land.
  const scale = () => page.evaluate(() => { const c = document.getElementById('canvas'); return c.clientWidth / c.width; });
  const waitFor = async (what, test, timeoutMs = 120000) => {
    const started = Date.now();
    for (;;) {
      const value = await test();
      if (value) return value;
      if (Date.now() - started > timeoutMs) throw new Error(`gave up waiting for ${what}`);
      await new Promise(r => setTimeout(r, 100));
    }
  };
  const visibleButton = async name => {
    const o = await object(name);
    return o && o.button && o.interactable && o.width > 0 && o.height > 0 ? o : null;
  };
  const centre = async o => {
    const s = await scale();
    return { x: (o.x + o.width / 2) * s, y: (o.y + o.height / 2) * s };
  };
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: i + 1, radiusX: 8, radiusY: 8, force: 1 })) });
  const gameSeconds = async s => { // a few frames at whatever speed the renderer manages
    const until = (await page.evaluate(() => window.straddle.frames)) + Math.ceil(s * 60);
    await waitFor(`${s} s of frames`, async () => (await page.evaluate(() => window.straddle.frames)) >= until, 300000);
  };
  /// Taps the button once it shows; `seen` runs first (a screenshot, say).
  const tap = async (name, seen) => {
    const o = await waitFor(`button ${name}`, () => visibleButton(name));
    if (seen) await seen();
    const p = await centre(o);
    await touch('touchStart', [p]);
    await gameSeconds(0.1);
    await touch('touchEnd', []);
    await gameSeconds(0.1);
    console.log(`tapped ${name} at ${p.x.toFixed(0)},${p.y.toFixed(0)} CSS px`);
  };
  return { cdp, object, scale, waitFor, visibleButton, centre, touch, gameSeconds, tap };
}

module.exports = { player };
