// Shared by the browser tests: the system Chromium (WebGL 2 through SwiftShader) driven by
// puppeteer-core, a phone profile, the web build served from 127.0.0.1, and the page's console.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { serve } = require('../../web/serve.js');

const repo = path.resolve(__dirname, '../..');
const site = process.env.STRADDLE_WEB_OUT || path.join(repo, 'build-web');

// Exit code ctest reads as "skipped" (SKIP_RETURN_CODE): only when this machine cannot run the
// test, always with the reason printed.
const SKIP = 77;
function skip(why) {
  console.log(`SKIPPED: ${why}`);
  process.exit(SKIP);
}

function findChromium() {
  if (process.env.STRADDLE_CHROMIUM) return process.env.STRADDLE_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome'])
    try { return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim(); } catch { /* next */ }
  return null;
}

function requirements() {
  let puppeteer;
  try { puppeteer = require('puppeteer-core'); } catch { skip('puppeteer-core is not installed (scripts/setup installs it)'); }
  const chromium = findChromium();
  if (!chromium) skip('no chromium on PATH (scripts/setup installs it)');
  if (!fs.existsSync(path.join(site, 'straddle.wasm'))) skip(`no web build in ${site} (scripts/web makes it)`);
  return { puppeteer, chromium };
}

// A phone held sideways: touch, about 844x390 CSS pixels, three device pixels to one.
const phone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };

/// A copy of the released site as a deployer would set it up: the same files, and index.html
/// naming REMOTE as where the remote settings come from. Removed with the returned function.
function deployedSite(remote) {
  requirements();  // a copy of no site is no test: skipped, as launch would
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'straddle-site-'));
  for (const name of fs.readdirSync(site))
    if (!name.startsWith('index.html')) fs.symlinkSync(path.join(site, name), path.join(dir, name));
  const page = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  const edited = page.replace(/(<meta name="straddle-remote-settings" content=")[^"]*"/, `$1${remote}"`);
  if (edited === page && !page.includes(`content="${remote}"`)) throw new Error('index.html has no straddle-remote-settings line');
  fs.writeFileSync(path.join(dir, 'index.html'), edited);
  return { dir, remove: () => fs.rmSync(dir, { recursive: true, force: true }) };
}

/// A browser with a fresh profile and a server of the web build (or of `root`, a copy of it).
async function launch(extraArgs = [], mounts = {}, { root = site } = {}) {
  const { puppeteer, chromium } = requirements();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'straddle-chromium-'));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--no-first-run', '--no-default-browser-check', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-extensions', '--mute-audio',
    '--autoplay-policy=no-user-gesture-required', '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows', ...extraArgs];
  // Chromium's sandbox refuses to start as root; elsewhere it stays on.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args,
    protocolTimeout: 600000 });
  const server = await serve(root, { port: 0, mounts: { '/scenarios': path.join(repo, 'tests/scenarios'),
                                                      '/web-fixtures': path.join(__dirname, 'fixtures'), ...mounts } });
  const base = `http://127.0.0.1:${server.address().port}/`;
  return {
    browser, base, server,
    async close() {
      await browser.close();
      server.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

/// Opens the page in a phone-sized tab (of `context`, a browser context: another profile) and
/// records its console lines; `before(page)` runs before the page is loaded (network emulation).
async function openPage(session, query, { profile = phone, before, context = session.browser } = {}) {
  const page = await context.newPage();
  if (before) await before(page);
  await page.emulate({ viewport: profile, userAgent:
    'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Mobile Safari/537.36' });
  const lines = [];
  page.on('console', m => lines.push(m.text()));
  page.on('pageerror', e => lines.push('pageerror: ' + e.message));
  await page.goto(session.base + 'index.html' + (query ? '?' + query : ''), { waitUntil: 'load' });
  return { page, lines };
}

/// Waits for the console line "straddle exit N" and returns N.
async function exitCode(page, lines, timeoutMs = 600000) {
  const started = Date.now();
  for (;;) {
    const line = lines.find(l => /^straddle exit \d+$/.test(l));
    if (line) return Number(line.split(' ')[2]);
    if (lines.some(l => l.startsWith('pageerror:'))) return -1;
    if (Date.now() - started > timeoutMs) throw new Error('no "straddle exit" line in time');
    await new Promise(r => setTimeout(r, 100));
  }
}

/// Waits until the game has ended and its saved settings are written to IndexedDB; the exit code.
async function savedAndDone(page) {
  await page.waitForFunction(() => window.straddle && window.straddle.exitCode !== null &&
                             !window.straddle.syncing && window.straddle.syncs > 0, { timeout: 60000 });
  return page.evaluate(() => window.straddle.exitCode);
}

/// The console line of the page's notice that the saved progress was reset (web/page/notice.js).
const resetNotice = 'straddle notice: Saved progress could not be read and was reset.';

/// A list of named checks, each printed as it is made: check(what, ok, detail), then failed().
function checks() {
  const failures = [];
  const check = (what, ok, detail = '') => {
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ' (' + detail + ')' : ''}`);
    if (!ok) failures.push(what);
    return ok;
  };
  return { check, failed: () => failures.length > 0 };
}

/// The log lines of the game (I/E, frame, message), as the native build writes them to stdout.
function logLines(lines) {
  return lines.filter(l => /^[IE] \d{6,} /.test(l));
}

function artefactDir(name) {
  const dir = path.join(process.env.STRADDLE_ARTEFACTS || path.join(repo, 'build', 'web-artefacts'), name);
  fs.mkdirSync(dir, { recursive: true });
  return dir;
}

module.exports = { requirements, launch, deployedSite, openPage, exitCode, savedAndDone, resetNotice, checks, logLines, artefactDir, phone, repo, site, skip, SKIP };
