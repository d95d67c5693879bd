// Saved progress outlives the page: level 0 won (which unlocks level 1), then the tab closed
// and a new one opened, then that one reloaded; level 1 is unlocked each time. A fresh browser
// profile, which has no saved settings, fails the same check, so the check means something.
// A damaged store in IndexedDB is moved aside as on the desktop, and the new one keeps values;
// the player is told once that the saved progress was reset.
'use strict';
const web = require('./browser.js');
const { savedAndDone, resetNotice } = web;

const win = 'headless=1&script=scenarios/level_00.txt';
const check = 'headless=1&script=web-fixtures/level_1_unlocked.txt';

async function main() {
  const session = await web.launch();
  const failures = [];
  const expect = (what, got, want) => {
    console.log(`${what}: exit ${got}${got === want ? '' : ` (expected ${want})`}`);
    if (got !== want) failures.push(what);
  };
  try {
    let { page, lines } = await web.openPage(session, win);
    expect('level 0 won', await savedAndDone(page), 0);
    await page.close();

    ({ page, lines } = await web.openPage(session, check));
    expect('new tab after the old one closed', await savedAndDone(page), 0);
    if (failures.length) console.log(lines.filter(l => l.startsWith('E ')).join('\n'));
    lines.length = 0;
    await page.reload({ waitUntil: 'load' });
    expect('the same tab reloaded', await savedAndDone(page), 0);
    await page.close();

    const fresh = await session.browser.createBrowserContext();
    const other = await fresh.newPage();
    await other.goto(session.base + 'index.html?' + check, { waitUntil: 'load' });
    expect('a fresh profile', await savedAndDone(other), 1);
    await fresh.close();

    const damaged = await session.browser.createBrowserContext();
    const tab = await damaged.newPage();
    const seen = [];
    tab.on('console', m => seen.push(m.text()));
    await tab.goto(session.base + 'index.html?headless=1&frames=5', { waitUntil: 'load' });
    await savedAndDone(tab);
    await tab.evaluate(() => {
      FS.writeFile('/data/settings.db', 'not a database at all; '.repeat(100));
      window.straddle.syncs = 0;
      Module.syncStore();
    });
    await tab.waitForFunction(() => window.straddle.syncs > 0 && !window.straddle.syncing);
    await tab.goto(session.base + 'index.html?headless=1&script=web-fixtures/write-probe.txt', { waitUntil: 'load' });
    expect('a damaged store: the game goes on', await savedAndDone(tab), 0);
    const movedLine = seen.find(l => /^E \d+ settings: \/data\/settings\.db is unreadable \(.*\); moved to \/data\/settings\.db\.damaged-\d+, starting with defaults$/.test(l));
    const kept = await tab.evaluate(() => FS.readdir('/data').filter(f => f.startsWith('settings.db.damaged-')).length);
    console.log(`damaged store moved aside: ${movedLine ? 'logged' : 'NOT logged'}, ${kept} copy kept`);
    if (!movedLine || kept !== 1) failures.push('damaged store moved aside');
    const notices = () => seen.filter(l => l === resetNotice).length;
    console.log(`the player is told: ${notices()} notice`);
    if (notices() !== 1) failures.push('the player is told of the reset');
    await tab.goto(session.base + 'index.html?headless=1&script=web-fixtures/read-probe.txt', { waitUntil: 'load' });
    expect('the new store keeps what was written', await savedAndDone(tab), 0);
    console.log(`told once: ${notices()} notice in all`);
    if (notices() !== 1) failures.push('the player is told once');
    await damaged.close();
  } finally {
    await session.close();
  }
  process.exit(failures.length ? 1 : 0);
}

main().catch(e => { console.error(e); process.exit(1); });
