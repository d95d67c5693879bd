// A player's first minutes on a phone, by touch alone: start-up, consent, Play, mission 1,
// level 0, the controls' help, Start, the car stood up, then one thumb on the pedal and the other on the steering
// at the same time. Every tap goes where the button is drawn (read from the game's UI, scaled to
// CSS pixels), as real touch events; a screenshot of each step is kept in the artefacts.
'use strict';
const path = require('path');
const web = require('./browser.js');
const { player } = require('./player.js');

const { check, failed } = web.checks();

async function main() {
  const session = await web.launch();
  const shots = web.artefactDir('touch');
  try {
    const { page, lines } = await web.openPage(session, '');
    const { object, scale, waitFor, visibleButton, centre, touch, gameSeconds, tap: tapButton } = await player(page);
    let shotNumber = 0;
    const shot = async name => {
      const file = path.join(shots, `${String(++shotNumber).padStart(2, '0')}-${name}.png`);
      await page.screenshot({ path: file });
      console.log(`screenshot ${file}`);
    };
    const tap = (name, shotName) => tapButton(name, shotName && (() => shot(shotName)));

    await page.waitForFunction(() => window.straddle.firstFrameMs !== null, { timeout: 60000 });
    const ratio = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { css: [c.clientWidth, c.clientHeight], pixels: [c.width, c.height] };
    });
    check('canvas fills the phone screen at pixel ratio 2 (capped from 3)',
      ratio.css[0] === web.phone.width && ratio.css[1] === web.phone.height &&
      ratio.pixels[0] === 2 * web.phone.width && ratio.pixels[1] === 2 * web.phone.height, JSON.stringify(ratio));
    await gameSeconds(0.5);
    await shot('start-up');

    await tap('Agree', 'consent');
    await tap('Play', 'main-menu');
    await waitFor('the mission advert to go', async () => !(await object('MissionAdOverlay')));
    await tap('Mission 1', 'missions');
    await tap('Level 0', 'levels');
    // A first-time player is shown the controls before the mission.
    await tap('Controls OK', 'controls-help');
    await tap('Start', 'mission-dialog');
    await waitFor('the driving controls', () => visibleButton('Gas'));
    await shot('driving');

    // A thumb-sized button at this pixel ratio: at least 40 CSS px each way (about 7 mm).
    const gasCss = await object('Gas'), s = await scale();
    check('the pedal is thumb-sized', gasCss.width * s >= 40 && gasCss.height * s >= 40,
      `${(gasCss.width * s).toFixed(0)}x${(gasCss.height * s).toFixed(0)} CSS px`);

    await tap('StandUp 1');
    const stood = await waitFor('the car to stand up', () => visibleButton('SitDown 1'), 300000).catch(() => null);
    check('StandUp raises the car (its SitDown button follows)', !!stood);
    await shot('stood-up');

    const car = 'Car blue_1';
    const before = await object(car);
    const gas = await centre(await waitFor('Gas', () => visibleButton('Gas')));
    const right = await centre(await waitFor('Steer Right', () => visibleButton('Steer Right')));
    await touch('touchStart', [gas, right]);
    await gameSeconds(0.2);
    const both = [await object('Gas'), await object('Steer Right')];
    check('two fingers hold the pedal and the steering at once', both[0].pressed && both[1].pressed,
      `Gas ${both[0].pressed}, Steer Right ${both[1].pressed}`);
    await gameSeconds(1.5);
    await shot('two-fingers');
    await touch('touchEnd', []);
    await gameSeconds(0.2);
    const after = await object(car);
    const moved = Math.hypot(after.position[0] - before.position[0], after.position[2] - before.position[2]);
    const turned = Math.abs(((after.yaw - before.yaw + 540) % 360) - 180);
    check('the car drove off', moved > 1, `${moved.toFixed(2)} m`);
    check('and turned while the steering was held', turned > 1,
      `heading ${before.yaw.toFixed(1)} to ${after.yaw.toFixed(1)} degrees`);
    const released = [await object('Gas'), await object('Steer Right')];
    check('lifting the fingers releases both', !released[0].pressed && !released[1].pressed);

    // A clip the scene data names but the assets lack is the desktop's problem too (its window
    // reports the same line); it is listed, not failed on, here.
    const dataErrors = lines.filter(l => /^E \d+ audio clip ".*" not found or unreadable$/.test(l));
    if (dataErrors.length) console.log(`note: ${[...new Set(dataErrors.map(l => l.slice(9)))].join('; ')}`);
    const errors = lines.filter(l => (/^E \d+ /.test(l) && !dataErrors.includes(l)) || l.startsWith('pageerror'));
    check('no error lines', errors.length === 0, errors.join(' | '));
  } finally {
    await session.close();
  }
  process.exit(failed() ? 1 : 0);
}

main().catch(e => { console.error(e); process.exit(1); });
