// The page around the game: reads its address, checks for WebGL 2, shows the loading bar,
// mounts the saved settings on IndexedDB, and hands the game its command line.
//
//   index.html?script=PATH   run an automation script from this server (log to the console,
//                            ending with "straddle exit N")
//   &headless=1              without drawing (no canvas, no sound)
//   ?remote=URL              where the remote settings come from
//   ?scene=NAME|INDEX, ?frames=N, ?ads=PATH   as on the desktop's command line
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const headless = params.get('headless') === '1';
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
  // probe is the smallest module with a try block.
  const probeModule = [0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 0x60, 0, 0, 3, 2, 1, 0, 10, 8, 1, 6, 0, 0x06, 0x40, 0x19, 0x0b, 0x0b];
  if (typeof WebAssembly !== 'object' || !WebAssembly.validate(new Uint8Array(probeModule))) {
    show('This game needs a browser with WebAssembly exceptions (Chrome 95, Firefox 100, Safari 15.2 or later).');
    console.log('straddle exit 2');
    page.exitCode = 2;
    return;
  }

  function megabytes(n) { return (n / 1048576).toFixed(1) + ' MB'; }

  function args() {
    const a = [];
    if (headless) a.push('--headless');
    if (params.get('script')) a.push('--script', '/tmp/script.txt');
    // A remote address may be relative to the page, as any link on it would be.
    if (params.get('remote')) a.push('--remote-config', new URL(params.get('remote'), location.href).href);
    for (const [key, option] of [['scene', '--scene'], ['frames', '--frames'], ['ads', '--ads']])
      if (params.get(key) !== null) a.push(option, params.get(key));
    return a;
  }

  // The script and the ad settings come from the same server as the page.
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

  window.Module = {
    canvas,
    arguments: args(),
    print: text => console.log(text),
    printErr: text => console.error(text),
    preRun: [() => {
      mountStore();
      if (params.get('script')) fetchInto(params.get('script'), '/tmp/script.txt');
    }],
    setStatus: text => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) {
        const done = Number(m[1]), total = Number(m[2]);
        fill.style.width = (total ? 100 * done / total : 0) + '%';
        loadingText.textContent = megabytes(done) + ' of ' + megabytes(total);
      } else if (text) {
        loadingText.textContent = text.replace('...', '…');
      }
    },
    onRuntimeInitialized: () => {
      loading.hidden = true;
      if (!headless) canvas.focus();
    },
    onGameExit: code => {
      page.exitCode = code;
      if (params.get('script') || headless) return;
      // A browser tab cannot close itself: say so and offer a new start.
      show('The game has ended.', { label: 'Play again', run: () => location.reload() });
    },
    syncStore,
  };
  readSafeArea();
  window.onerror = (msg) => { loadingText.textContent = 'Something went wrong: ' + msg; };

  const script = document.createElement('script');
  script.src = 'straddle.js';
  script.onerror = () => show('Cannot load the game (straddle.js).');
  document.body.appendChild(script);
})();
