// Saving in a browser when something else has been at it. The database under the saved progress
// is damaged from a page of the same origin, as another program or an old version could: its
// store deleted (another store in its place), its index dropped, its version number raised past
// the one IDBFS asks for. Each time the game starts, keeps what it can (the player is told once
// when progress is gone), saves again, and leaves the other program's store alone.
// Then two tabs of one profile: the second says the game is open elsewhere and loads nothing
// until the first one closes; it then starts and finds what the first one saved.
'use strict';
const web = require('./browser.js');

const writeProbe = 'headless=1&script=web-fixtures/write-probe.txt';
const readProbe = 'headless=1&script=web-fixtures/read-probe.txt';
const { resetNotice } = web;
const { check, failed } = web.checks();

/// Runs a script page to its end in the context; its exit code and console lines.
async function run(session, context, query) {
  const { page, lines } = await web.openPage(session, query, { context });
  const code = await web.savedAndDone(page);
  await page.close();
  return { code, lines };
}

// What another program does to the database, run in a page of the origin that is not the game.
const damages = [
  { what: 'the store deleted, another program\'s in its place', kept: false, damage: 'store' },
  { what: 'the store\'s index dropped', kept: true, damage: 'index' },
  { what: 'the version number raised past ours', kept: true, damage: 'version' },
];

function damage(page, kind) {
  return page.evaluate(kind => new Promise((resolve, reject) => {
    const first = indexedDB.open('/data');
    first.onsuccess = () => {
      const version = first.result.version;
      first.result.close();
      const request = indexedDB.open('/data', kind === 'version' ? version + 19 : version + 1);
      request.onupgradeneeded = () => {
        const db = request.result;
        if (kind === 'store') {
          db.deleteObjectStore('FILE_DATA');
          db.createObjectStore('theirs').put('their value', 'their key');
        } else if (kind === 'index') {
          request.transaction.objectStore('FILE_DATA').deleteIndex('timestamp');
        }
      };
      request.onsuccess = () => { request.result.close(); resolve(); };
      request.onerror = () => reject(request.error);
      request.onblocked = () => reject(new Error('blocked by an open connection'));
    };
    first.onerror = () => reject(first.error);
  }), kind);
}

function theirValue(page) {
  return page.evaluate(() => new Promise(resolve => {
    const request = indexedDB.open('/data');
    request.onsuccess = () => {
      const db = request.result;
      if (!db.objectStoreNames.contains('theirs')) { db.close(); resolve(null); return; }
      const get = db.transaction('theirs').objectStore('theirs').get('their key');
      get.onsuccess = () => { db.close(); resolve(get.result); };
    };
  }));
}

async function repairs(session) {
  for (const { what, kept, damage: kind } of damages) {
    const context = await session.browser.createBrowserContext();
    const saved = await run(session, context, writeProbe);
    const other = await context.newPage();
    await other.goto(session.base + 'web-fixtures/read-probe.txt');
    await damage(other, kind);
    const read = await run(session, context, readProbe);
    const told = read.lines.filter(l => l === resetNotice).length;
    check(`${what}: progress ${kept ? 'kept' : 'lost'}, the player ${kept ? 'not told' : 'told'}`,
      saved.code === 0 && read.code === (kept ? 0 : 1) && told === (kept ? 0 : 1),
      `read-probe exit ${read.code}, ${told} notices`);
    const again = await run(session, context, writeProbe);
    const after = await run(session, context, readProbe);
    check(`${what}: the game saves again, and says nothing more`, again.code === 0 && after.code === 0 &&
      [...again.lines, ...after.lines].every(l => l !== resetNotice));
    if (kind === 'store') check(`${what}: their store is kept`, await theirValue(other) === 'their value');
    await other.close();
    await context.close();
  }
}

async function twoTabs(session) {
  const context = await session.browser.createBrowserContext();
  const first = await web.openPage(session, writeProbe, { context });
  check('the first tab plays', await web.savedAndDone(first.page) === 0);
  const second = await web.openPage(session, readProbe, { context });
  await new Promise(r => setTimeout(r, 3000));
  const waiting = await second.page.evaluate(() => ({
    message: document.getElementById('message').hidden ? '' : document.getElementById('message').textContent,
    loaded: typeof Module.ccall === 'function',
  }));
  check('the second says the game is open elsewhere and loads nothing',
    /open in another tab/.test(waiting.message) && !waiting.loaded && second.lines.every(l => !/^straddle exit/.test(l)),
    waiting.message);
  await first.page.close();
  const code = await web.exitCode(second.page, second.lines, 120000);
  check('once the first closes, the second starts and reads what the first saved', code === 0, `exit ${code}`);
  await context.close();
}

async function main() {
  const session = await web.launch();
  try {
    await repairs(session);
    await twoTabs(session);
  } finally {
    await session.close();
  }
  process.exit(failed() ? 1 : 0);
}

main().catch(e => { console.error(e); process.exit(1); });
