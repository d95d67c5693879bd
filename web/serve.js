// A small static server for the web build: scripts/web-serve and the browser tests use it.
//   node web/serve.js ROOT [--port N] [--mount /PREFIX=DIR ...]
// Listens on 127.0.0.1 only. Port 0 takes any free port; a busy port falls back to a free one.
// A file with a precompressed copy beside it (NAME.br, NAME.gz, written by the build) goes out
// as that copy to a client that accepts its encoding, as a static server set up per docs/web.md
// would send it.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const { pipeline } = require('stream');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.txt': 'text/plain; charset=utf-8', '.png': 'image/png',
};

// Preferred first: brotli is the smaller of the two.
const encodings = [['br', '.br'], ['gzip', '.gz']];

/// The encodings an Accept-Encoding header allows (a q of 0 refuses one).
function accepted(header) {
  const ok = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';').map(s => s.trim());
    const q = params.find(p => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) ok.add(name);
  }
  return ok;
}

/// The request's path, percent-decoded; null when it is not one a file could have (a bad escape,
/// a NUL or another control character, a backslash).
function requestPath(rawUrl) {
  let decoded;
  try { decoded = decodeURIComponent(new URL(rawUrl, 'http://x').pathname); } catch { return null; }
  return /[\x00-\x1f\x7f\\]/.test(decoded) ? null : decoded;
}

function statOrNull(file) {
  return fs.promises.stat(file).catch(() => null);
}

/// The file an address names (a folder's index.html), or null.
async function findFile(file) {
  let st = await statOrNull(file);
  if (st && st.isDirectory()) {
    file = path.join(file, 'index.html');
    st = await statOrNull(file);
  }
  return st && st.isFile() ? { file, st } : null;
}

/// The precompressed copy to send, if the client takes one and it is there and current.
async function encodedCopy(file, st, acceptHeader) {
  const ok = accepted(acceptHeader);
  for (const [name, suffix] of encodings) {
    if (!ok.has(name)) continue;
    const copy = await statOrNull(file + suffix);
    if (copy && copy.isFile() && copy.mtimeMs >= st.mtimeMs) return { name, file: file + suffix, st: copy };
  }
  return null;
}

async function respond(req, res, roots) {
  const url = requestPath(req.url);
  if (url === null) { res.writeHead(400).end(); return; }
  const entry = roots.find(([prefix]) => url === prefix || url.startsWith(prefix.endsWith('/') ? prefix : prefix + '/'));
  if (!entry || (req.method !== 'GET' && req.method !== 'HEAD')) { res.writeHead(404).end(); return; }
  const [prefix, dir] = entry;
  const wanted = path.join(dir, url.slice(prefix.length));
  // Nothing outside the served folders, whatever the address says.
  if (wanted !== dir && !wanted.startsWith(dir + path.sep)) { res.writeHead(403).end(); return; }
  const found = await findFile(wanted);
  if (!found) { res.writeHead(404).end(); return; }
  const encoded = await encodedCopy(found.file, found.st, req.headers['accept-encoding']);
  const sent = encoded || found;
  // A validator, as any static server sends: the browser asks again each time (no-cache) and
  // an unchanged file keeps what the browser made of it, the compiled wasm above all. Each
  // encoding is a representation of its own, with its own tag.
  const tag = `"${sent.st.size.toString(16)}-${Math.floor(sent.st.mtimeMs).toString(16)}${encoded ? '-' + encoded.name : ''}"`;
  const headers = { 'Cache-Control': 'no-cache', ETag: tag, Vary: 'Accept-Encoding' };
  if (req.headers['if-none-match'] === tag) { res.writeHead(304, headers).end(); return; }
  headers['Content-Type'] = types[path.extname(found.file)] || 'application/octet-stream';
  headers['Content-Length'] = sent.st.size;
  if (encoded) headers['Content-Encoding'] = encoded.name;
  res.writeHead(200, headers);
  if (req.method === 'HEAD') { res.end(); return; }
  // pipeline closes the file when the client goes away mid-download, as well as at the end.
  pipeline(fs.createReadStream(sent.file), res, () => {});
}

function serve(root, { port = 0, mounts = {} } = {}) {
  const roots = [...Object.entries(mounts), ['/', root]].map(([prefix, dir]) => [prefix, path.resolve(dir)]);
  const server = http.createServer((req, res) => {
    respond(req, res, roots).catch(e => {
      console.error(`web-serve: ${req.method} ${req.url}: ${e.message}`);
      if (!res.headersSent) res.writeHead(500);
      res.end();
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', e => {
      if (e.code !== 'EADDRINUSE' || port === 0) { reject(e); return; }
      server.listen(0, '127.0.0.1');
    });
    server.once('listening', () => resolve(server));
    server.listen(port, '127.0.0.1');
  });
}

module.exports = { serve, accepted };

if (require.main === module) {
  const argv = process.argv.slice(2);
  let root = null, port = 0;
  const mounts = {};
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--port') port = Number(argv[++i]);
    else if (argv[i] === '--mount') { const [p, d] = argv[++i].split('='); mounts[p] = d; }
    else root = argv[i];
  }
  if (!root || !fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`web-serve: no web build in ${root || '(none given)'}; run scripts/web first`);
    process.exit(2);
  }
  serve(root, { port, mounts }).then(s => {
    console.log(`web-serve: ${path.resolve(root)} at http://127.0.0.1:${s.address().port}/ (Ctrl-C stops)`);
  }, e => { console.error('web-serve: ' + e.message); process.exit(2); });
}
