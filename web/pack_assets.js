// The browser's copy of assets/: what the data package carries, written by the web build.
//   node web/pack_assets.js SOURCE DEST STAMP
// Scene and prefab JSON loses the whitespace between its tokens (the files are written indented
// for people to read; more than half of a scene's bytes are indentation, and the browser's JSON
// parser pays for every one on each load). Strings and numbers stay byte for byte what they are,
// so the game reads the same values. The scene tools (*.py, tools/) stay out. A file is written
// only when its content changes; STAMP, written last, is what the build's link waits on.
'use strict';
const fs = require('fs');
const path = require('path');

/// The JSON text without whitespace outside strings; anything else untouched.
function compactJson(text) {
  let out = '';
  let inString = false;
  let from = 0;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (inString) {
      if (c === '\\') i++;
      else if (c === '"') inString = false;
    } else if (c === '"') {
      inString = true;
    } else if (c === ' ' || c === '\n' || c === '\r' || c === '\t') {
      out += text.slice(from, i);
      from = i + 1;
    }
  }
  return out + text.slice(from);
}

function packed(file) {
  const bytes = fs.readFileSync(file);
  return file.endsWith('.json') ? Buffer.from(compactJson(bytes.toString('utf8')), 'utf8') : bytes;
}

function leftOut(name, isDir) {
  return isDir ? name === 'tools' : name.endsWith('.py');
}

/// Mirrors SOURCE into DEST; returns the relative paths written.
function packTree(source, dest, rel = '') {
  const written = [];
  const wanted = new Set();
  fs.mkdirSync(path.join(dest, rel), { recursive: true });
  for (const entry of fs.readdirSync(path.join(source, rel), { withFileTypes: true })) {
    if (leftOut(entry.name, entry.isDirectory())) continue;
    const sub = path.join(rel, entry.name);
    wanted.add(entry.name);
    if (entry.isDirectory()) {
      written.push(...packTree(source, dest, sub));
      continue;
    }
    const bytes = packed(path.join(source, sub));
    const target = path.join(dest, sub);
    if (fs.existsSync(target) && fs.readFileSync(target).equals(bytes)) continue;
    fs.writeFileSync(target, bytes);
    written.push(sub);
  }
  // What left the source leaves the package too.
  for (const entry of fs.readdirSync(path.join(dest, rel), { withFileTypes: true }))
    if (!wanted.has(entry.name)) fs.rmSync(path.join(dest, rel, entry.name), { recursive: true, force: true });
  return written;
}

if (require.main === module) {
  const [source, dest, stamp] = process.argv.slice(2);
  if (!source || !dest || !stamp) {
    console.error('usage: node web/pack_assets.js SOURCE DEST STAMP');
    process.exit(2);
  }
  const written = packTree(source, dest);
  fs.writeFileSync(stamp, `${written.length} files written\n`);
}

module.exports = { compactJson, packTree };
