// The service worker: the whole site of one version in one cache, so that the game starts
// without a network after one visit and a page never gets files of two versions.
//
// web/stamp_worker.js writes the line below at build time: the version (a hash of every file of
// the site) and each file's SHA-256. A new build is a new worker; it fills its own cache beside
// the old one, checking every file against its hash (a server half-way through an upload does
// not get a mixed cache installed), and waits. It takes over when no page of the old version is
// left, or when the page that holds the game asks it to before loading anything (offline.js);
// then the old version's cache is dropped.
'use strict';
const site = { version: 'unstamped', files: {} };

const scope = self.registration.scope;
// Caches belong to the origin: a second copy of the game in another folder keeps its own.
const cachePrefix = 'straddle ' + scope + ' ';
const cacheName = cachePrefix + site.version;

self.addEventListener('install', event => event.waitUntil(fillCache()));
self.addEventListener('activate', event => event.waitUntil(dropOtherVersions()));

self.addEventListener('message', event => {
  if (event.data === 'take-over') self.skipWaiting();
  else if (event.data === 'version' && event.ports[0]) event.ports[0].postMessage(site.version);
});

self.addEventListener('fetch', event => {
  const name = siteFile(event.request);
  if (name) event.respondWith(fromCache(name, event.request));
});

async function fillCache() {
  if (site.version === 'unstamped') throw new Error('sw.js was not stamped with the site version');
  const cache = await caches.open(cacheName);
  // A cache left by an install that broke off keeps what it checked already.
  await Promise.all(Object.entries(site.files).map(async ([name, hash]) => {
    if (await cache.match(name)) return;
    await cache.put(name, await fetchChecked(name, hash));
  }));
}

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, b => b.toString(16).padStart(2, '0')).join('');
}

/// The file as this version has it, or an error: first revalidated, then past any cache in the way.
async function fetchChecked(name, hash) {
  for (const mode of ['no-cache', 'reload']) {
    const response = await fetch(name, { cache: mode });
    if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
    const body = await response.arrayBuffer();
    // Stored decoded: the encoding the server chose is no part of what the page reads.
    if (await sha256(body) === hash)
      return new Response(body, { headers: { 'Content-Type': response.headers.get('Content-Type') || '' } });
  }
  throw new Error(`${name} on the server is not the file of version ${site.version}`);
}

async function dropOtherVersions() {
  for (const name of await caches.keys())
    if (name.startsWith(cachePrefix) && name !== cacheName) await caches.delete(name);
}

/// The site file a request asks for (its address without the query), or null for anything else
/// (the test scripts, another origin), which goes to the network as if there were no worker.
function siteFile(request) {
  if (request.method !== 'GET' || !request.url.startsWith(scope)) return null;
  let name = new URL(request.url).pathname.slice(new URL(scope).pathname.length);
  if (name === '') name = 'index.html';
  return Object.prototype.hasOwnProperty.call(site.files, name) ? name : null;
}

async function fromCache(name, request) {
  const cache = await caches.open(cacheName);
  return (await cache.match(name)) || fetch(request);
}
