// Saved progress outlives the page: level 0 won (which unlocks level 1), then the tab closed
// and a new one opened, then that one reloaded; level 1 is unlocked each time. A fresh browser
// profile, which has no saved settings, fails the same check, so the check means something.
'use strict';
const web = require('./browser.js');

const win = 'headless=1&script=scenarios/level_00.txt';
const check = 'headless=1&script=web-fixtures/level_1_unlocked.txt';

async function savedAndDone(page) {
  await page.waitForFunction(() => window.straddle && window.straddle.exitCode !== null &&
                             !window.straddle.syncing && window.straddle.syncs > 0, { timeout: 60000 });
  return page.evaluate(() => window.straddle.exitCode);
}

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
  } finally {
    await session.close();
  }
  process.exit(failures.length ? 1 : 0);
}

main().catch(e => { console.error(e); process.exit(1); });
