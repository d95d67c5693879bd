// Writes the service worker of a built site: web/page/sw.js with its `const site = ...` line
// filled in, the site's version (a hash of every file's name and contents) and each file's
// SHA-256, so that a changed file makes a new version and the worker can check what it caches.
//   node web/stamp_worker.js TEMPLATE SITE_DIR
// Left out of the list: the worker itself, and the precompressed copies (.gz, .br) of files that
// are in it, which a server sends in their place.
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const placeholder = /^const site = .*;$/m;
const worker = 'sw.js';

function isListed(name) {
  return name !== worker && !/\.(gz|br)$/.test(name) && !path.basename(name).startsWith('.');
}

/// Every file under dir, as '/'-separated paths relative to it, sorted.
function siteFiles(dir, prefix = '') {
  const names = [];
  for (const entry of fs.readdirSync(path.join(dir, prefix), { withFileTypes: true })) {
    const name = prefix ? `${prefix}/${entry.name}` : entry.name;
    if (entry.isDirectory()) names.push(...siteFiles(dir, name));
    else if (entry.isFile() && isListed(name)) names.push(name);
  }
  return names.sort();
}

function sha256(bytes) { return crypto.createHash('sha256').update(bytes).digest('hex'); }

/// { version, files: { name: sha256 } } of the site in dir.
function describe(dir) {
  const files = {};
  for (const name of siteFiles(dir)) files[name] = sha256(fs.readFileSync(path.join(dir, name)));
  const version = sha256(Object.entries(files).map(([name, hash]) => `${name} ${hash}\n`).join('')).slice(0, 16);
  return { version, files };
}

function stamp(templatePath, dir) {
  const template = fs.readFileSync(templatePath, 'utf8');
  if (!placeholder.test(template)) throw new Error(`${templatePath} has no "const site = ...;" line to fill in`);
  const site = describe(dir);
  fs.writeFileSync(path.join(dir, worker), template.replace(placeholder, () => `const site = ${JSON.stringify(site)};`));
  return site;
}

module.exports = { describe, stamp };

if (require.main === module) {
  const [templatePath, dir] = process.argv.slice(2);
  if (!templatePath || !dir) { console.error('usage: stamp_worker.js TEMPLATE SITE_DIR'); process.exit(2); }
  try {
    const site = stamp(templatePath, dir);
    console.log(`stamp_worker: version ${site.version}, ${Object.keys(site.files).length} files`);
  } catch (e) {
    console.error('stamp_worker: ' + e.message);
    process.exit(2);
  }
}
