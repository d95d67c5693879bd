// A new version of the site replaces the old one cleanly. Two builds are made from the web
// build: v1 as it is, v2 with one changed file, its worker stamped again. The server's folder
// holds v1, then v2's worker alone (an upload half done: the new worker finds a file that is not
// its version's and is not installed), then all of v2. A page open while v2 waits is still all
// v1; the next start, that page reloaded (a browser keeps the old worker over a reload), takes
// v2 over before the game loads, says "updated" once, and only v2's cache is left; the start
// after that says nothing.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const web = require('./browser.js');
const { stamp } = require('../../web/stamp_worker.js');

const marker = '/* the second version */';
const updatedLine = /^straddle notice: .*updated/;
const { check, failed } = web.checks();

function makeVersions(dir) {
  web.requirements();  // without a web build there is nothing to version: skipped, as launch would
  const v1 = path.join(dir, 'v1'), v2 = path.join(dir, 'v2'), live = path.join(dir, 'live');
  for (const d of [v1, v2, live]) fs.cpSync(web.site, d, { recursive: true });
  fs.appendFileSync(path.join(v2, 'page.css'), marker + '\n');
  // A changed file's compressed copies go with it, as a deployer's new build has them; the
  // worker's are made again below, so the server never sends a stale one.
  for (const name of ['page.css', 'sw.js'])
    for (const copy of ['.gz', '.br']) fs.rmSync(path.join(v2, name + copy), { force: true });
  const template = path.join(web.repo, 'web/page/sw.js');
  return { v1: stamp(template, v1).version, v2: stamp(template, v2).version, v1Dir: v1, v2Dir: v2, live };
}

function deploy(from, to, names) {
  for (const name of names || fs.readdirSync(from)) fs.copyFileSync(path.join(from, name), path.join(to, name));
}

/// What the page's worker and caches say, after an update check has run to its end.
function state(page) {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update().catch(() => {});
    const worker = registration.installing;
    if (worker) {
      await new Promise(resolve => {
        const settled = () => ['installed', 'redundant', 'activated'].includes(worker.state) && resolve();
        worker.addEventListener('statechange', settled);
        settled();
      });
    }
    const css = await (await fetch('page.css')).text();
    return { waiting: !!registration.waiting, caches: await caches.keys(), css,
             controlled: !!navigator.serviceWorker.controller };
  });
}

/// A start of the game in a new tab, or in `tab` reloaded (a tab that stays, as an installed app
/// does: the old version's page is still there when the new one starts); the tab stays open.
async function start(session, what, tab) {
  const query = 'headless=1&frames=30';
  if (tab) {
    tab.lines.length = 0;
    await tab.page.reload({ waitUntil: 'load' });
  } else {
    tab = await web.openPage(session, query);
  }
  await web.exitCode(tab.page, tab.lines);
  const s = await state(tab.page);
  s.updatedNotices = tab.lines.filter(l => updatedLine.test(l)).length;
  console.log(`${what}: ${JSON.stringify({ ...s, css: s.css.includes(marker) ? 'v2' : 'v1' })}`);
  return { s, tab };
}

async function visit(session, what) {
  const { s, tab } = await start(session, what);
  await tab.page.close();
  return s;
}

async function main() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'straddle-versions-'));
  let session;
  try {
    const versions = makeVersions(dir);
    deploy(versions.v1Dir, versions.live);
    session = await web.launch([], {}, { root: versions.live });
    const cacheOf = v => `straddle ${session.base} ${v}`;

    let s = await visit(session, 'first visit, v1 served');
    s = await visit(session, 'second visit');
    check('v1 installed and in control', s.controlled && s.caches.join() === cacheOf(versions.v1) && !s.waiting);

    deploy(versions.v2Dir, versions.live, ['sw.js']);
    s = await visit(session, 'v2 worker uploaded, its files not yet');
    check('a worker whose files are not all on the server is not installed',
      !s.waiting && !s.css.includes(marker) && s.updatedNotices === 0);

    deploy(versions.v2Dir, versions.live);
    let tab;
    ({ s, tab } = await start(session, 'all of v2 uploaded'));
    check('v2 waits while the page keeps all of v1', s.waiting && !s.css.includes(marker) && s.updatedNotices === 0);

    ({ s, tab } = await start(session, 'next start: the same tab reloaded', tab));
    await tab.page.close();
    check('the next start runs v2, and says "updated" once', !s.waiting && s.css.includes(marker) &&
      s.updatedNotices === 1, `${s.updatedNotices} notices`);
    check('only v2 is cached', s.caches.join() === cacheOf(versions.v2), s.caches.join());

    s = await visit(session, 'the start after');
    check('the start after that says nothing', s.updatedNotices === 0 && s.css.includes(marker));
  } finally {
    if (session) await session.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
  process.exit(failed() ? 1 : 0);
}

main().catch(e => { console.error(e); process.exit(1); });
