// Remote settings in the browser: through the page's fetch, with the desktop's checks, cache and
// origins. Where they come from is the site's setting (index.html), as a deployer sets it; here
// it names one answer file the test swaps between runs. A good answer is Remote; then one that
// is not JSON, in the same profile, falls back to the cached good one; a fresh profile with a
// missing answer gets Default.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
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
  const answers = fs.mkdtempSync(path.join(os.tmpdir(), 'straddle-answers-'));
  const answer = path.join(answers, 'answer.json');
  const site = web.deployedSite('remote-answer/answer.json');
  const session = await web.launch([], { '/remote-answer': answers }, { root: site.dir });
  let failed = 0;
  try {
    const profile = session.browser.defaultBrowserContext();
    const cases = [
      [profile, 'fresh answer: Remote', 'remote-good.json', 'remote-fresh.txt'],
      [profile, 'not JSON: Cached', 'remote-not-json.json', 'remote-cached.txt'],
      [await session.browser.createBrowserContext(), 'missing, nothing cached: Default', null, 'remote-default.txt'],
    ];
    for (const [context, what, fixture, script] of cases) {
      fs.rmSync(answer, { force: true });
      if (fixture) fs.copyFileSync(path.join(__dirname, 'fixtures', fixture), answer);
      const { code, lines } = await run(context, session.base, `headless=1&script=web-fixtures/${script}`);
      console.log(`${code === 0 ? 'ok  ' : 'FAIL'} ${what}`);
      if (code !== 0) {
        failed++;
        console.log(lines.filter(l => /^E |remote|settings/.test(l)).join('\n'));
      }
    }
  } finally {
    await session.close();
    site.remove();
    fs.rmSync(answers, { recursive: true, force: true });
  }
  process.exit(failed ? 1 : 0);
}

main().catch(e => { console.error(e); process.exit(1); });
