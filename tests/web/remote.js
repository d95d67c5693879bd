// Remote settings in the browser: through the page's fetch, with the desktop's checks, cache and
// origins. A good answer is Remote; then one that is not JSON, in the same profile, falls back to
// the cached good one; a fresh profile with a missing address gets Default.
'use strict';
const web = require('./browser.js');

async function run(context, base, query) {
  const page = await context.newPage();
  const lines = [];
  page.on('console', m => lines.push(m.text()));
  await page.goto(base + 'index.html?' + query, { waitUntil: 'load' });
  const code = await web.exitCode(page, lines);
  await page.waitForFunction(() => !window.straddle.syncing, { timeout: 60000 });
  await page.close();
  return { code, lines };
}

async function main() {
  const session = await web.launch();
  let failed = 0;
  try {
    const profile = session.browser.defaultBrowserContext();
    const cases = [
      [profile, 'fresh answer: Remote', 'remote=web-fixtures/remote-good.json', 'remote-fresh.txt'],
      [profile, 'not JSON: Cached', 'remote=web-fixtures/remote-not-json.json', 'remote-cached.txt'],
      [await session.browser.createBrowserContext(), 'missing, nothing cached: Default',
        'remote=web-fixtures/no-such-file.json', 'remote-default.txt'],
    ];
    for (const [context, what, remote, script] of cases) {
      const { code, lines } = await run(context, session.base, `headless=1&${remote}&script=web-fixtures/${script}`);
      console.log(`${code === 0 ? 'ok  ' : 'FAIL'} ${what}`);
      if (code !== 0) {
        failed++;
        console.log(lines.filter(l => /^E |remote|settings/.test(l)).join('\n'));
      }
    }
  } finally {
    await session.close();
  }
  process.exit(failed ? 1 : 0);
}

main().catch(e => { console.error(e); process.exit(1); });
