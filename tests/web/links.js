// A link anyone can send must not drive the game or rewrite what it saves. The released site is
// served from a folder (/game/) of a server that holds other files too (/elsewhere/, the same
// origin outside the page's folder), and a second server on another port plays a hostile site
// that allows every origin. Each hostile link is opened, then a same-origin check script reads
// the saved settings: none of the attacker's values may be there. Each refused parameter is one
// console line, and the player is shown nothing. A same-origin script of the page's folder
// still runs; outside addresses open with noopener,noreferrer; the content policy keeps the page
// from fetching elsewhere.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const web = require('./browser.js');

const hostileDir = path.join(__dirname, 'fixtures', 'hostile');
const evilScript = fs.readFileSync(path.join(hostileDir, 'evil-script.txt'), 'utf8');

/// The other origin: serves the hostile files to anyone who asks.
function hostileServer() {
  const server = http.createServer((req, res) => {
    const file = path.join(hostileDir, path.basename(new URL(req.url, 'http://x').pathname));
    const headers = { 'Access-Control-Allow-Origin': '*', 'Content-Type': 'text/plain' };
    if (!fs.existsSync(file)) { res.writeHead(404, headers).end(); return; }
    res.writeHead(200, headers).end(fs.readFileSync(file));
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

/// The links, as the address bar would carry them after "index.html?headless=1&frames=N&".
function hostileLinks(other) {
  const e = encodeURIComponent;
  const evil = `${other}/evil-script.txt`;
  const hostOnly = other.replace(/^http:/, '');
  return [
    ['another origin', `script=${e(evil)}`, ['script']],
    ['another origin, upper-case scheme', `script=${e(evil.replace('http', 'HTTP'))}`, ['script']],
    ['data:', `script=${e('data:text/plain;base64,' + Buffer.from(evilScript).toString('base64'))}`, ['script']],
    ['blob: of this origin', 'script=BLOB', ['script']],
    ['protocol-relative', `script=${e(hostOnly + '/evil-script.txt')}`, ['script']],
    ['backslashes for slashes', `script=${e(hostOnly.replace(/\//g, '\\') + '\\evil-script.txt')}`, ['script']],
    ['.. out of the folder', `script=${e('../elsewhere/evil-script.txt')}`, ['script']],
    ['an absolute path of this origin', `script=${e('/elsewhere/evil-script.txt')}`, ['script']],
    ['%2e%2e (decoded once by the address)', 'script=%2e%2e/elsewhere/evil-script.txt', ['script']],
    ['%252e%252e (an escape the browser would decode again)', 'script=%252e%252e/elsewhere/evil-script.txt', ['script']],
    ['%2F%2F host', `script=${hostOnly.replace('//', '%2F%2F')}/evil-script.txt`, ['script']],
    ['%252F%252F host', `script=${hostOnly.replace('//', '%252F%252F')}/evil-script.txt`, ['script']],
    ['remote settings from another origin', `remote=${e(`${other}/evil-remote.json`)}`, ['remote']],
    ['remote settings from this origin', `remote=${e('../elsewhere/evil-remote.json')}`, ['remote']],
    ['remote settings from the page\'s folder', 'remote=web-fixtures/hostile/evil-remote.json', ['remote']],
    ['ads from another origin', `ads=${e(`${other}/evil-remote.json`)}`, ['ads']],
    ['every parameter at once', `script=${e(evil)}&remote=${e(`${other}/evil-remote.json`)}&ads=data:,x&scene=${e('1 --script x')}`,
      ['script', 'remote', 'ads', 'scene']],
  ];
}

/// Runs a page to its end (headless) and waits until what it saved is in IndexedDB (the game's
/// end starts that write before it sets the exit code).
async function runToEnd(page) {
  await page.waitForFunction(() => window.straddle && window.straddle.exitCode !== null &&
                             !window.straddle.syncing, { timeout: 120000 });
  return page.evaluate(() => window.straddle.exitCode);
}

async function open(context, url) {
  const page = await context.newPage();
  const lines = [];
  page.on('console', m => lines.push(m.text()));
  page.on('pageerror', e => lines.push('pageerror: ' + e.message));
  await page.goto(url, { waitUntil: 'load' });
  return { page, lines };
}

async function main() {
  const session = await web.launch([], {
    '/game/web-fixtures': path.join(__dirname, 'fixtures'), '/game': web.site, '/elsewhere': hostileDir,
  });
  const other = await hostileServer();
  const otherOrigin = `http://127.0.0.1:${other.address().port}`;
  const game = `${session.base}game/index.html`;
  const failures = [];
  const check = (what, ok, detail = '') => {
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${ok || !detail ? '' : '\n     ' + detail}`);
    if (!ok) failures.push(what);
  };
  try {
    for (const [what, query, refused] of hostileLinks(otherOrigin)) {
      // Each link in a profile of its own, so that what one wrote cannot be blamed on the next.
      const profile = await session.browser.createBrowserContext();
      // A tab of this origin that holds a blob: of the hostile script while the link is opened.
      const holder = await profile.newPage();
      await holder.goto(`${session.base}game/web-fixtures/store-untouched.txt`);
      const blob = await holder.evaluate(text => URL.createObjectURL(new Blob([text], { type: 'text/plain' })), evilScript);
      const link = await open(profile, `${game}?headless=1&frames=360&${query.replace('BLOB', encodeURIComponent(blob))}`);
      const code = await runToEnd(link.page);
      const shown = await link.page.evaluate(() => !document.getElementById('message').hidden);
      await link.page.close();
      const notes = link.lines.filter(l => l.startsWith('straddle: ignored ?'));
      const noteFor = key => notes.filter(l => l.startsWith(`straddle: ignored ?${key}=`)).length === 1;
      const after = await open(profile, `${game}?headless=1&script=web-fixtures/store-untouched.txt`);
      const untouched = await runToEnd(after.page) === 0;
      await profile.close();
      check(`${what}: refused, one line for each, nothing shown, nothing saved`,
            code === 0 && !shown && untouched && refused.every(noteFor) && notes.length === refused.length,
            `exit ${code}, message shown: ${shown}, console: ${JSON.stringify(notes)}; ` +
            `saved: ${after.lines.filter(l => /^E /.test(l)).join(' | ') || 'untouched'}`);
    }

    const context = await session.browser.createBrowserContext();
    let { page, lines } = await open(context, `${game}?headless=1&script=web-fixtures/store-untouched.txt`);
    check('a fresh profile holds none of the attacker\'s values', await runToEnd(page) === 0,
          lines.filter(l => /^E /.test(l)).join('\n     '));
    await page.close();
    ({ page, lines } = await open(context, `${game}?headless=1&script=web-fixtures/write-probe.txt`));
    const wrote = await runToEnd(page);
    await page.close();
    ({ page, lines } = await open(context, `${game}?headless=1&script=web-fixtures/read-probe.txt`));
    check('a script of the page\'s folder still runs and saves', wrote === 0 && await runToEnd(page) === 0);
    const blocked = await page.evaluate(url => fetch(url).then(() => false, () => true), `${otherOrigin}/evil-remote.json`);
    check('the content policy keeps the page from fetching another origin', blocked);
    await page.close();

    // A drawn page: the privacy button opens its address in a new tab that gets no handle on ours.
    const drawn = await context.newPage();
    await drawn.evaluateOnNewDocument(() => {
      window.opened = [];
      window.open = (...a) => { window.opened.push(a); return null; };
    });
    const drawnLines = [];
    drawn.on('console', m => drawnLines.push(m.text()));
    await drawn.goto(`${game}?script=web-fixtures/open-privacy-policy.txt`, { waitUntil: 'load' });
    const code = await web.exitCode(drawn, drawnLines);
    const opened = await drawn.evaluate(() => window.opened);
    check('an outside address opens with noopener,noreferrer', code === 0 && opened.length === 1 &&
          opened[0][0] === 'https://example.org/privacy' && opened[0][1] === '_blank' &&
          /\bnoopener\b/.test(opened[0][2]) && /\bnoreferrer\b/.test(opened[0][2]),
          `exit ${code}, window.open calls ${JSON.stringify(opened)}`);
    await context.close();
  } finally {
    other.close();
    await session.close();
  }
  process.exit(failures.length ? 1 : 0);
}

main().catch(e => { console.error(e); process.exit(1); });
