// The service worker (sw.js) from the page's side: registered once the game has loaded, so that
// its download of the site does not slow the first one; a new version waiting takes over only
// while nothing of the game is loaded yet, in the tab that holds the game, and the page then
// starts again from the new version's files; the first start of a new version says so once.
'use strict';
window.straddleOffline = (function () {
  const versionKey = 'straddle.site-version';
  const tookOverKey = 'straddle.took-over';
  const takeOverMs = 5000;
  const workers = navigator.serviceWorker;
  // What controlled this page when it loaded: its files all came from that version.
  const loadedWith = workers ? workers.controller : null;

  function register() {
    if (!workers) return;
    workers.register('sw.js', { updateViaCache: 'none' })
      .catch(e => console.error('straddle: no offline copy (' + e.message + ')'));
  }

  function askVersion(worker) {
    return new Promise(resolve => {
      const channel = new MessageChannel();
      channel.port1.onmessage = e => resolve(e.data);
      worker.postMessage('version', [channel.port2]);
      setTimeout(() => resolve(null), takeOverMs);
    });
  }

  /// Resolves when the game may load from this page's version; otherwise the page reloads.
  async function prepare() {
    if (!workers) return;
    const registration = await workers.getRegistration();
    const controller = workers.controller;
    // Once a start: a worker that will not take over must not keep the page reloading.
    const reloadedToTakeOver = clearTakeOverMark();
    if (registration && registration.waiting && !reloadedToTakeOver) {
      setTakeOverMark();
      await takeOver(registration.waiting);
      return new Promise(() => {});
    }
    // A tab that waited (one_tab.js) while a new version took over has the old version's page.
    if (controller !== loadedWith) {
      location.reload();
      return new Promise(() => {});
    }
    if (controller) noteVersion(await askVersion(controller));
  }

  /// The tab's mark that it reloaded for a take-over: set, then taken off by the next start,
  /// which learns whether it was there. Without session storage it always seems there: no
  /// take-over rather than a reload at every start.
  function setTakeOverMark() {
    try { sessionStorage.setItem(tookOverKey, '1'); } catch (e) { /* seen as set anyway */ }
  }
  function clearTakeOverMark() {
    try {
      const was = sessionStorage.getItem(tookOverKey) !== null;
      sessionStorage.removeItem(tookOverKey);
      return was;
    } catch (e) { return true; }
  }

  function takeOver(waiting) {
    console.log('straddle: a new version is ready; starting it');
    return new Promise(resolve => {
      const reload = () => { location.reload(); resolve(); };
      workers.addEventListener('controllerchange', reload, { once: true });
      setTimeout(reload, takeOverMs);  // whatever happened, the page asks again
      waiting.postMessage('take-over');
    });
  }

  function noteVersion(version) {
    if (!version) return;
    let last = null;
    try {
      last = localStorage.getItem(versionKey);
      localStorage.setItem(versionKey, version);
    } catch (e) { return; }  // storage off: no notice rather than one on every start
    if (last && last !== version) straddleNotice.show('The game was updated to its latest version.');
  }

  return { register, prepare };
})();
