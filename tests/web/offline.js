// Installable and offline: Chromium finds nothing missing for an install (the manifest, its
// icons, the worker), while a page of the same origin without the manifest is refused, so the
// check means something. After one visit the server is stopped and the browser taken offline,
// and a player starts the game from nothing but the worker's cache: consent, Play, mission 1,
// level 0, the controls' help, Start, and the car drives.
'use strict';
const web = require('./browser.js');
const { player } = require('./player.js');

const { check, failed } = web.checks();

/// Waits until the worker is active with every file of its version in its cache.
async function offlineCopyReady(page) {
  await page.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    if (!registration || !registration.active || registration.active.state !== 'activated') return false;
    const names = await caches.keys();
    return names.length === 1 && (await (await caches.open(names[0])).keys()).length > 0;
  }, { timeout: 120000, polling: 250 });
  return page.evaluate(async () => {
    const [name] = await caches.keys();
    return { name, files: (await (await caches.open(name)).keys()).map(r => new URL(r.url).pathname.slice(1)) };
  });
}

async function installability(session, page) {
  const cdp = await page.createCDPSession();
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  check('Chromium reports no installability errors', installabilityErrors.length === 0,
    installabilityErrors.map(e => e.errorId).join(', '));
  const manifest = await cdp.send('Page.getAppManifest');
  check('the manifest parses without errors', manifest.errors.length === 0 && /manifest\.json$/.test(manifest.url),
    manifest.errors.map(e => e.message).join('; ') || manifest.url);
  const parsed = JSON.parse(manifest.data);
  check('fullscreen, landscape, named straddle', parsed.name === 'straddle' && parsed.display === 'fullscreen' &&
    parsed.orientation === 'landscape');

  const bare = await session.browser.newPage();
  await bare.goto(session.base + 'web-fixtures/read-probe.txt');
  const refused = await (await bare.createCDPSession()).send('Page.getInstallabilityErrors');
  check('a page without the manifest is not installable (the check works)',
    refused.installabilityErrors.some(e => e.errorId === 'no-manifest'),
    refused.installabilityErrors.map(e => e.errorId).join(', '));
  await bare.close();
}

async function goOffline(session) {
  await new Promise(resolve => { session.server.close(resolve); session.server.closeAllConnections(); });
  const probe = await session.browser.newPage();
  const reached = await probe.goto(session.base + 'web-fixtures/read-probe.txt').then(() => true, () => false);
  await probe.close();
  check('the server is gone', !reached);
}

async function playOffline(session) {
  const { page, lines } = await web.openPage(session, '', { before: async p => {
    await (await p.createCDPSession()).send('Network.emulateNetworkConditions',
      { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  } });
  const { waitFor, visibleButton, tap, object, centre, touch, gameSeconds } = await player(page);
  await page.waitForFunction(() => window.straddle.firstFrameMs !== null, { timeout: 120000 });
  check('the page is served by the worker', await page.evaluate(() => !!navigator.serviceWorker.controller));
  await tap('Agree');
  await tap('Play');
  await waitFor('the mission advert to go', async () => !(await object('MissionAdOverlay')));
  await tap('Mission 1');
  await tap('Level 0');
  await tap('Controls OK');
  await tap('Start');
  const car = 'Car blue_1';
  const before = await object(car);
  const gas = await centre(await waitFor('Gas', () => visibleButton('Gas')));
  await touch('touchStart', [gas]);
  await gameSeconds(1.5);
  await touch('touchEnd', []);
  const after = await object(car);
  const moved = Math.hypot(after.position[0] - before.position[0], after.position[2] - before.position[2]);
  check('offline, level 0 starts and the car drives', moved > 1, `${moved.toFixed(2)} m`);
  const errors = lines.filter(l => l.startsWith('pageerror') || /cannot load|Cannot load/.test(l));
  check('nothing failed to load', errors.length === 0, errors.join(' | '));
  await page.close();
}

async function main() {
  const session = await web.launch();
  try {
    const { page } = await web.openPage(session, '');
    await page.waitForFunction(() => window.straddle.firstFrameMs !== null, { timeout: 120000 });
    const copy = await offlineCopyReady(page);
    const everyFile = ['index.html', 'page.js', 'page.css', 'straddle.js', 'straddle.wasm', 'straddle.data',
      'manifest.json', 'icon-192.png', 'icon-512.png', 'icon-maskable-512.png'].every(f => copy.files.includes(f));
    check('the first visit caches the whole site under one versioned name',
      everyFile && /^straddle http:\/\/127\.0\.0\.1:\d+\/ [0-9a-f]{16}$/.test(copy.name), `${copy.name}: ${copy.files.length} files`);
    await installability(session, page);
    await page.close();
    await goOffline(session);
    await playOffline(session);
  } finally {
    await session.close().catch(() => {});
  }
  process.exit(failed() ? 1 : 0);
}

main().catch(e => { console.error(e); process.exit(1); });
