// The dev server (web/serve.js) as its own process, attacked and used as a browser would:
// - paths no file can have (a NUL, a bad escape) get 400 and the server keeps answering;
// - fifty downloads dropped part way leave no file open (/proc/PID/fd stays flat);
// - a precompressed copy goes out to a client that accepts its encoding, with Vary, a tag of its
//   own and the original's type; a client that does not gets the file as it is.
// Plain node, no browser.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const http = require('http');
const zlib = require('zlib');
const { spawn } = require('child_process');

const serveJs = path.resolve(__dirname, '../../web/serve.js');

function makeSite() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'straddle-serve-'));
  fs.writeFileSync(path.join(dir, 'index.html'), '<!doctype html><title>t</title>');
  // Larger than the socket buffers, so a dropped download leaves the file half read.
  const big = Buffer.alloc(16 << 20, 'straddle ');
  fs.writeFileSync(path.join(dir, 'big.wasm'), big);
  fs.writeFileSync(path.join(dir, 'big.wasm.gz'), zlib.gzipSync(big));
  fs.writeFileSync(path.join(dir, 'big.wasm.br'), zlib.brotliCompressSync(big));
  // Three representations of one size and one time: only the encoding tells their tags apart.
  for (const name of ['same.txt', 'same.txt.gz', 'same.txt.br']) {
    fs.writeFileSync(path.join(dir, name), 'x'.repeat(64));
    fs.utimesSync(path.join(dir, name), 1.7e9, 1.7e9);
  }
  return dir;
}

function start(root) {
  const child = spawn(process.execPath, [serveJs, root, '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', d => {
      out += d;
      const m = /127\.0\.0\.1:(\d+)\//.exec(out);
      if (m) resolve({ child, port: Number(m[1]) });
    });
    child.once('exit', code => reject(new Error(`serve.js exited with ${code} before listening`)));
  });
}

function get(port, rawPath, headers = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, path: rawPath, headers }, res => {
      const chunks = [];
      res.on('data', c => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

/// Starts a download and drops the connection after its first chunk.
function abortedDownload(port) {
  return new Promise(resolve => {
    const req = http.request({ host: '127.0.0.1', port, path: '/big.wasm' }, res => {
      res.once('data', () => { req.destroy(); resolve(); });
    });
    req.on('error', () => resolve());
    req.end();
  });
}

/// The body as the browser would read it, after its Content-Encoding.
function decoded(r) {
  const encoding = r.headers['content-encoding'];
  return encoding === 'br' ? zlib.brotliDecompressSync(r.body) : encoding === 'gzip' ? zlib.gunzipSync(r.body) : r.body;
}

const openFiles = pid => fs.readdirSync(`/proc/${pid}/fd`).length;
const sleep = ms => new Promise(r => setTimeout(r, ms));

async function settledOpenFiles(pid, limit) {
  let n = openFiles(pid);
  for (let i = 0; i < 40 && n > limit; i++) { await sleep(50); n = openFiles(pid); }
  return n;
}

async function main() {
  const site = makeSite();
  const { child, port } = await start(site);
  const failures = [];
  const check = (what, ok, detail = '') => {
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${ok || !detail ? '' : ': ' + detail}`);
    if (!ok) failures.push(what);
  };
  try {
    for (const bad of ['/%00', '/index.html%00.txt', '/%zz', '/%E0%A4%A', '/a%5Cb', '/%1f']) {
      const r = await get(port, bad);
      check(`GET ${bad} is refused with 400`, r.status === 400, `status ${r.status}`);
    }
    check('the server still answers after them', (await get(port, '/')).status === 200);

    const raw = fs.readFileSync(path.join(site, 'big.wasm'));
    const cases = [
      ['br, gzip', 'br'], ['gzip, deflate', 'gzip'], ['gzip;q=0, br', 'br'], ['br;q=0, gzip;q=1', 'gzip'],
      ['', undefined], ['deflate', undefined], ['br;q=0,gzip;q=0', undefined],
    ];
    for (const [accept, want] of cases) {
      const r = await get(port, '/big.wasm', { 'accept-encoding': accept });
      const body = decoded(r);
      const again = await get(port, '/big.wasm', { 'accept-encoding': accept, 'if-none-match': r.headers.etag });
      check(`Accept-Encoding "${accept}": ${want || 'as it is'}`,
            r.status === 200 && r.headers['content-encoding'] === want && body.equals(raw) &&
            r.headers.vary === 'Accept-Encoding' && r.headers['content-type'] === 'application/wasm' &&
            Number(r.headers['content-length']) === r.body.length && again.status === 304,
            `status ${r.status}, encoding ${r.headers['content-encoding']}, vary ${r.headers.vary}, ` +
            `type ${r.headers['content-type']}, revalidated ${again.status}`);
    }
    const tags = new Set();
    for (const accept of ['br', 'gzip', '']) tags.add((await get(port, '/same.txt', { 'accept-encoding': accept })).headers.etag);
    check('each encoding has a tag of its own', tags.size === 3, [...tags].join(' '));

    const before = openFiles(child.pid);
    for (let i = 0; i < 50; i++) await abortedDownload(port);
    const after = await settledOpenFiles(child.pid, before);
    check('50 dropped downloads leave no file open', after <= before, `${before} descriptors before, ${after} after`);
    check('the server still answers after them', (await get(port, '/')).status === 200);
    check('the server is still running', child.exitCode === null);
  } finally {
    child.kill();
    fs.rmSync(site, { recursive: true, force: true });
  }
  process.exit(failures.length ? 1 : 0);
}

main().catch(e => { console.error(e); process.exit(1); });
