// A small static server for the web build: scripts/web-serve and the browser tests use it.
//   node web/serve.js ROOT [--port N] [--mount /PREFIX=DIR ...]
// Listens on 127.0.0.1 only. Port 0 takes any free port; a busy port falls back to a free one.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.txt': 'text/plain; charset=utf-8', '.png': 'image/png',
};

function serve(root, { port = 0, mounts = {} } = {}) {
  const roots = [...Object.entries(mounts), ['/', root]].map(([prefix, dir]) => [prefix, path.resolve(dir)]);
  const server = http.createServer((req, res) => {
    let url;
    try { url = decodeURIComponent(new URL(req.url, 'http://x').pathname); } catch { url = null; }
    const entry = url && roots.find(([prefix]) => url === prefix || url.startsWith(prefix.endsWith('/') ? prefix : prefix + '/'));
    if (!entry || (req.method !== 'GET' && req.method !== 'HEAD')) { res.writeHead(404).end(); return; }
    const [prefix, dir] = entry;
    let file = path.join(dir, url.slice(prefix.length));
    // Nothing outside the served folders, whatever the address says.
    if (file !== dir && !file.startsWith(dir + path.sep)) { res.writeHead(403).end(); return; }
    fs.stat(file, (err, st) => {
      if (!err && st.isDirectory()) { file = path.join(file, 'index.html'); st = fs.existsSync(file) && fs.statSync(file); }
      if (err || !st) { res.writeHead(404).end(); return; }
      // A validator, as any static server sends: the browser asks again each time (no-cache) and
      // an unchanged file keeps what the browser made of it, the compiled wasm above all.
      const tag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}"`;
      if (req.headers['if-none-match'] === tag) { res.writeHead(304, { ETag: tag, 'Cache-Control': 'no-cache' }).end(); return; }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                           'Content-Length': st.size, 'Cache-Control': 'no-cache', ETag: tag });
      if (req.method === 'HEAD') { res.end(); return; }
      fs.createReadStream(file).pipe(res);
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

module.exports = { serve };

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
