// The page around the game: reads its address, checks for WebGL 2, shows the loading bar, waits
// until this tab may play, on the newest version, over a sound database (one_tab.js, offline.js,
// saved_db.js), mounts the saved settings on IndexedDB, and hands the game its command line.
//
//   index.html?script=PATH   run an automation script of this site (log to the console,
//                            ending with "straddle exit N")
//   &headless=1              without drawing (no canvas, no sound)
//   ?scene=NAME|INDEX, ?frames=N, ?ads=PATH   as on the desktop's command line
// address.js vets each of them first. Where remote settings come from is the site's own
// setting: the straddle-remote-settings line of index.html.
'use strict';
(function () {
  const params = window.straddleAddress.vetted(location);
  const headless = params.headless === '1';
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const fill = document.getElementById('loading-fill');
  const loadingText = document.getElementById('loading-text');
  const message = document.getElementById('message');
  const fullscreenButton = document.getElementById('fullscreen');

  // What tests and tools read: the exit code once the game ends, whether saving is done.
  const page = (window.straddle = { exitCode: null, syncing: false, syncs: 0, firstFrameMs: null, frames: 0, busyMs: 0 });

  function show(text, action) {
    loading.hidden = true;
    message.hidden = false;
    message.textContent = '';
    const p = document.createElement('p');
    p.textContent = text;
    message.appendChild(p);
    if (action) {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = action.label;
      b.addEventListener('click', action.run);
      message.appendChild(b);
    }
  }

  // Every pixel costs fill time on a phone: beyond twice the CSS pixels the picture gains little.
  const realRatio = window.devicePixelRatio || 1;
  Object.defineProperty(window, 'devicePixelRatio', { get: () => Math.min(realRatio, 2), configurable: true });

  if (!headless) {
    const probe = document.createElement('canvas').getContext('webgl2');
    if (!probe) {
      show('This game needs WebGL 2, which this browser does not offer (or has turned off). ' +
           'Try a recent Chrome, Firefox or Safari, or turn on hardware acceleration.');
      console.log('straddle exit 2');
      page.exitCode = 2;
      return;
    }
  }

  // The game's wasm unwinds with the browser's own exception handling (Chrome 95, Firefox 100,
  // Safari 15.2 and later); an older browser would fail while loading without saying why. The
  // probe is the smallest module with a try block. Compiling it also asks the page's content
  // policy, which lets wasm compile only where the browser knows 'wasm-unsafe-eval' (Chrome 97,
  // Firefox 102, Safari 16).
  const probeModule = [0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 0x60, 0, 0, 3, 2, 1, 0, 10, 8, 1, 6, 0, 0x06, 0x40, 0x19, 0x0b, 0x0b];
  if (!compiles(probeModule)) {
    show('This game needs a recent browser (Chrome 97, Firefox 102, Safari 16 or later).');
    console.log('straddle exit 2');
    page.exitCode = 2;
    return;
  }

  function megabytes(n) { return (n / 1048576).toFixed(1) + ' MB'; }

  function metaContent(name) {
    const meta = document.querySelector(`meta[name="${name}"]`);
    return meta ? meta.content.trim() : '';
  }

  // Where the remote settings come from: set when the site is built (STRADDLE_WEB_REMOTE_SETTINGS)
  // or by whoever deploys it, in index.html beside the content policy that must allow it. A
  // relative address is a file of the site.
  function remoteSettings() {
    const address = metaContent('straddle-remote-settings');
    return address ? new URL(address, location.href).href : '';
  }

  // Files of this site the address named (address.js checked them), fetched into the game's
  // file system before it starts.
  const siteFiles = [['script', '--script', '/tmp/script.txt'], ['ads', '--ads', '/tmp/ads.json']];

  function args() {
    const a = [];
    if (headless) a.push('--headless');
    for (const [key, option, path] of siteFiles) if (params[key]) a.push(option, path);
    const remote = remoteSettings();
    if (remote) a.push('--remote-config', remote);
    for (const key of ['scene', 'frames']) if (params[key] !== undefined) a.push('--' + key, params[key]);
    return a;
  }

  function fetchInto(url, path) {
    const id = 'fetch ' + url;
    Module.addRunDependency(id);
    fetch(url, { cache: 'no-store' })
      .then(r => { if (!r.ok) throw new Error('HTTP ' + r.status); return r.text(); })
      .then(text => { FS.writeFile(path, text); Module.removeRunDependency(id); })
      .catch(e => {
        console.error('straddle: cannot read ' + url + ': ' + e.message);
        console.log('straddle exit 2');
        page.exitCode = 2;
        show('Cannot read ' + url + '.');
      });
  }

  // Saved settings: /data lives in IndexedDB; it is read in before the game starts and written
  // back after every change (the game asks) and when the page goes away.
  function mountStore() {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    straddleSavedDb.prepare(IDBFS);
    Module.addRunDependency('saved settings');
    FS.syncfs(true, err => {
      if (err) console.error('straddle: cannot read the saved settings from IndexedDB: ' + err);
      Module.removeRunDependency('saved settings');
    });
  }

  let syncAgain = false;
  function syncStore() {
    if (page.syncing) { syncAgain = true; return; }
    page.syncing = true;
    FS.syncfs(false, err => {
      if (err) console.error('straddle: cannot save the settings to IndexedDB: ' + err);
      page.syncs++;
      page.syncing = false;
      if (syncAgain) { syncAgain = false; syncStore(); }
    });
  }

  // What the loading bar waits for: the wasm and the data package, in bytes as they arrive (after
  // any Content-Encoding). The wasm's size comes with the site (index.html), as the data
  // package's does with straddle.js; an answer that is not encoded says it too.
  const downloads = { wasm: { done: 0, total: Number(metaContent('straddle-wasm-bytes')) || 0 }, data: { done: 0, total: 0 } };

  function counting() {
    return downloads.wasm.total + downloads.data.total > 0 &&
           downloads.wasm.done + downloads.data.done < downloads.wasm.total + downloads.data.total;
  }

  function showDownloads() {
    const total = downloads.wasm.total + downloads.data.total;
    const done = Math.min(total, downloads.wasm.done + downloads.data.done);
    fill.style.width = (total ? 100 * done / total : 0) + '%';
    loadingText.textContent = megabytes(done) + ' of ' + megabytes(total);
  }

  function countBytes(response, part) {
    if (!downloads[part].total && !response.headers.get('Content-Encoding'))
      downloads[part].total = Number(response.headers.get('Content-Length')) || 0;
    const reader = response.body.getReader();
    const next = () => reader.read().then(({ done, value }) => {
      if (done) return;
      downloads[part].done += value.length;
      showDownloads();
      return next();
    });
    next().catch(() => {});
  }

  function compiles(bytes) {
    try { return typeof WebAssembly === 'object' && !!new WebAssembly.Module(new Uint8Array(bytes)); } catch { return false; }
  }

  // The wasm compiles while it downloads; a copy of the answer is read only to count its bytes
  // (the answer itself goes to the compiler, so the browser still keeps the compiled code for a
  // returning visit). A server that sends it with another type than application/wasm gets a
  // compile after the download instead.
  function instantiateWasm(imports, receive) {
    const done = r => receive(r.instance, r.module);
    const whole = () => fetch('straddle.wasm', { credentials: 'same-origin' })
      .then(r => r.arrayBuffer()).then(b => WebAssembly.instantiate(b, imports)).then(done);
    fetch('straddle.wasm', { credentials: 'same-origin' })
      .then(response => {
        if (!response.ok) throw new Error('HTTP ' + response.status);
        countBytes(response.clone(), 'wasm');
        return WebAssembly.instantiateStreaming(response, imports).then(done, e => {
          console.warn('straddle: compiling straddle.wasm while it downloads failed (' + e.message + '); compiling it whole');
          return whole();
        });
      })
      .catch(e => {
        console.error('straddle: cannot load straddle.wasm: ' + e.message);
        console.log('straddle exit 2');
        page.exitCode = 2;
        show('Cannot load the game (straddle.wasm).');
      });
    return {};
  }

  function unlockAudio() {
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }
  for (const type of ['pointerdown', 'touchend', 'keydown'])
    window.addEventListener(type, unlockAudio, { capture: true, passive: true });

  window.addEventListener('pagehide', () => {
    if (Module._straddle_page_hidden && page.exitCode === null) Module._straddle_page_hidden();
    if (typeof FS !== 'undefined' && FS.syncfs) syncStore();
  });

  // The game keeps its buttons and texts out of the notch, rounded corners and home bar: it
  // reads the safe area (CSS pixels) from Module.safeArea every frame.
  const safeProbe = document.createElement('div');
  safeProbe.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;padding:' +
    'env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
  document.body.appendChild(safeProbe);
  function readSafeArea() {
    const s = getComputedStyle(safeProbe);
    const px = v => parseFloat(v) || 0;
    window.Module.safeArea = { left: px(s.paddingLeft), top: px(s.paddingTop), right: px(s.paddingRight), bottom: px(s.paddingBottom) };
  }
  for (const type of ['resize', 'orientationchange']) window.addEventListener(type, () => window.Module && readSafeArea());

  // The full-screen button sits in the top right corner, left of the game's pause button when
  // that is shown (it grows to a fingertip on a phone, so its width is asked, not assumed).
  function placeFullscreenButton() {
    let right = 0;
    if (typeof Module.ccall === 'function' && Module.calledRun && page.exitCode === null) {
      const pause = JSON.parse(Module.ccall('straddle_object', 'string', ['string'], ['Pause']));
      if (pause && pause.width > 0) right = canvas.clientWidth - pause.x * canvas.clientWidth / canvas.width;
    }
    fullscreenButton.style.right = right > 0 ? `calc(${right.toFixed(1)}px + 12px)` : '';
  }

  if (!headless && document.documentElement.requestFullscreen) {
    fullscreenButton.hidden = false;
    setInterval(placeFullscreenButton, 250);
    fullscreenButton.addEventListener('click', () => {
      if (document.fullscreenElement) { document.exitFullscreen(); return; }
      document.documentElement.requestFullscreen({ navigationUI: 'hide' })
        .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
        .catch(() => {});
      canvas.focus();
    });
  }

  canvas.addEventListener('contextmenu', e => e.preventDefault());

  window.Module = {
    canvas,
    arguments: args(),
    print: text => console.log(text),
    printErr: text => console.error(text),
    preRun: [() => {
      mountStore();
      for (const [key, , path] of siteFiles) if (params[key]) fetchInto(params[key], path);
    }],
    instantiateWasm,
    setStatus: text => {
      // The data package's progress, in bytes as they arrive (after any Content-Encoding).
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) {
        downloads.data = { done: Number(m[1]), total: Number(m[2]) };
        showDownloads();
      } else if (text && !counting()) {
        loadingText.textContent = text.replace('...', '…');
      }
    },
    onRuntimeInitialized: () => {
      loading.hidden = true;
      if (!headless) canvas.focus();
      straddleOffline.register();
    },
    onGameExit: code => {
      page.exitCode = code;
      if (params.script || headless) return;
      // A browser tab cannot close itself: say so and offer a new start.
      show('The game has ended.', { label: 'Play again', run: () => location.reload() });
    },
    syncStore,
    onSavedProgressReset: progressReset,
  };
  readSafeArea();
  window.onerror = (msg) => { loadingText.textContent = 'Something went wrong: ' + msg; };

  // The player hears once that the saved progress is gone: a damaged store the game moved aside,
  // or a database another program left without its store (saved_db.js).
  function progressReset() { straddleNotice.show('Saved progress could not be read and was reset.'); }

  // Before anything of the game loads: this tab must be the one that plays (one_tab.js), on the
  // site's newest version (offline.js), over a database fit for the saved progress (saved_db.js).
  async function beforeTheGame() {
    await straddleOneTab.claim(() => show('The game is open in another tab or window. ' +
                                          'It starts here once that one is closed.'));
    message.hidden = true;
    loading.hidden = false;
    await straddleOffline.prepare().catch(e => console.error('straddle: no version check (' + e.message + ')'));
    await straddleSavedDb.repair(progressReset);
  }

  beforeTheGame().catch(e => console.error('straddle: ' + e.message)).then(() => {
    const script = document.createElement('script');
    script.src = 'straddle.js';
    script.onerror = () => show('Cannot load the game (straddle.js).');
    document.body.appendChild(script);
  });
})();
