// The service worker's version is stamped from the built site (web/stamp_worker.js): every file
// a page may load is listed with its hash, any change to one makes a new version, and what is
// not part of a version (the worker itself, the precompressed copies, dotfiles) changes nothing.
'use strict';
const assert = require('assert');
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { stamp } = require('../../web/stamp_worker.js');

const template = path.join(__dirname, '../../web/page/sw.js');

function write(root, rel, text) {
  fs.mkdirSync(path.dirname(path.join(root, rel)), { recursive: true });
  fs.writeFileSync(path.join(root, rel), text);
}

/// The site object the stamped worker carries, read back from its file.
function stamped(site) {
  const line = fs.readFileSync(path.join(site, 'sw.js'), 'utf8').split('\n').find(l => l.startsWith('const site = '));
  return JSON.parse(line.slice('const site = '.length, -1));
}

function main() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'straddle-stamp-'));
  try {
    write(root, 'index.html', '<!doctype html>');
    write(root, 'straddle.wasm', 'wasm bytes');
    write(root, 'icons/icon-192.png', 'png bytes');
    const first = stamp(template, root);
    assert.deepStrictEqual(Object.keys(stamped(root).files), ['icons/icon-192.png', 'index.html', 'straddle.wasm']);
    assert.strictEqual(stamped(root).files['straddle.wasm'], crypto.createHash('sha256').update('wasm bytes').digest('hex'));
    assert.match(first.version, /^[0-9a-f]{16}$/);
    // The rest of the worker is the template's, line for line.
    const lines = s => s.split('\n').filter(l => !l.startsWith('const site = '));
    assert.deepStrictEqual(lines(fs.readFileSync(path.join(root, 'sw.js'), 'utf8')), lines(fs.readFileSync(template, 'utf8')));

    const cases = [
      ['stamped again as it is', () => {}, false],
      ['a precompressed copy added', () => write(root, 'straddle.wasm.gz', 'gz'), false],
      ['a Brotli copy added', () => write(root, 'straddle.wasm.br', 'br'), false],
      ['a dotfile added', () => write(root, '.htaccess', 'x'), false],
      ['one byte of a file changed', () => write(root, 'straddle.wasm', 'wasm bytez'), true],
      ['a file renamed', () => fs.renameSync(path.join(root, 'icons/icon-192.png'), path.join(root, 'icons/icon-193.png')), true],
      ['a file added', () => write(root, 'manifest.json', '{}'), true],
    ];
    let version = first.version;
    for (const [what, change, isNew] of cases) {
      change();
      const next = stamp(template, root).version;
      assert.strictEqual(next !== version, isNew, `${what}: ${isNew ? 'a new version' : 'the same version'}`);
      assert.strictEqual(stamped(root).version, next, `${what}: the worker carries it`);
      version = next;
    }

    const bare = path.join(root, 'bare.js');
    fs.writeFileSync(bare, 'self.addEventListener("fetch", () => {});\n');
    assert.throws(() => stamp(bare, root), /bare\.js has no "const site = \.\.\.;" line/);
  } finally {
    fs.rmSync(root, { recursive: true, force: true });
  }
  console.log('stamp_worker: ok');
}

main();
