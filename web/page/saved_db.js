// The IndexedDB database under the saved progress (emscripten's IDBFS keeps /data in the
// database "/data", one file a record in the object store FILE_DATA, indexed by "timestamp"),
// looked at and mended before the game mounts it. Another program on the origin, or an old
// version, may have left the database without that store or index, or at a newer version number
// than IDBFS asks for: then every read and save would fail, for good and in silence. What is
// missing is made again at the next version number, every other store is kept, and IDBFS is told
// the version to open. A store that had to be made again held nothing we could keep: the player
// is told once (the repair does not happen twice).
'use strict';
window.straddleSavedDb = (function () {
  const dbName = '/data';
  const storeName = 'FILE_DATA';
  const indexName = 'timestamp';
  const idbfsVersion = 21;  // emscripten's IDBFS.DB_VERSION
  const blockedMs = 5000;
  let version = idbfsVersion;

  /// Opens the database at `atVersion` (undefined: at the version it has); `upgrade(db,
  /// transaction, oldVersion)` runs when the version rises. Resolves null when it cannot be opened.
  function open(atVersion, upgrade) {
    return new Promise(resolve => {
      let request;
      try { request = atVersion === undefined ? indexedDB.open(dbName) : indexedDB.open(dbName, atVersion); }
      catch (e) { console.error('straddle: cannot open the saved progress (' + e.message + ')'); resolve(null); return; }
      request.onupgradeneeded = e => upgrade(request.result, request.transaction, e.oldVersion);
      request.onsuccess = () => resolve(request.result);
      request.onerror = e => {
        e.preventDefault();
        console.error('straddle: cannot open the saved progress (' + (request.error && request.error.message) + ')');
        resolve(null);
      };
      // Another program's page holds the database open at its old version.
      request.onblocked = () => setTimeout(() => resolve(null), blockedMs);
    });
  }

  /// Makes the store and its index where either is missing; true when the store itself was.
  function makeWhatIsMissing(db, transaction) {
    const hadStore = db.objectStoreNames.contains(storeName);
    const store = hadStore ? transaction.objectStore(storeName) : db.createObjectStore(storeName);
    if (!store.indexNames.contains(indexName)) store.createIndex(indexName, indexName, { unique: false });
    return !hadStore;
  }

  function isSound(db) {
    if (!db.objectStoreNames.contains(storeName)) return false;
    const transaction = db.transaction(storeName, 'readonly');
    return transaction.objectStore(storeName).indexNames.contains(indexName);
  }

  /// Resolves once the database is fit for IDBFS; `lost()` is called when saved progress could
  /// not be kept.
  async function repair(lost) {
    if (typeof indexedDB === 'undefined') return;
    // A database that did not exist yet is made here as IDBFS would make it.
    const db = await open(undefined, (created, transaction) => makeWhatIsMissing(created, transaction));
    if (!db) return;
    const sound = isSound(db), found = db.version;
    db.close();
    version = Math.max(found, idbfsVersion);
    if (sound) return;
    let storeMissing = false;
    const mended = await open(Math.max(found + 1, idbfsVersion),
                              (d, transaction) => { storeMissing = makeWhatIsMissing(d, transaction); });
    if (!mended) return;
    version = mended.version;
    mended.close();
    console.error(`straddle: the saved progress's database lacked its ${storeMissing ? 'store' : 'index'}; ` +
                  `made again at version ${version}, the other stores kept`);
    if (storeMissing) lost();
  }

  /// Tells IDBFS which version to open; call before its first sync.
  function prepare(idbfs) { idbfs.DB_VERSION = version; }

  return { repair, prepare };
})();
