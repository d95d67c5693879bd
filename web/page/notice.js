// One-line notices over the game (the saved progress was reset, a new version took over): shown
// once each, at the top of the screen inside the safe area, gone after a while or on a tap.
// Each is logged too ("straddle notice: TEXT"), for the browser tests.
'use strict';
window.straddleNotice = (function () {
  const shownMs = 12000;
  const shown = new Set();

  function show(text) {
    if (shown.has(text)) return;
    shown.add(text);
    console.log('straddle notice: ' + text);
    const box = document.createElement('div');
    box.className = 'notice';
    box.setAttribute('role', 'status');
    const p = document.createElement('p');
    p.textContent = text;
    const ok = document.createElement('button');
    ok.type = 'button';
    ok.textContent = 'OK';
    box.append(p, ok);
    const close = () => box.remove();
    ok.addEventListener('click', close);
    setTimeout(close, shownMs);
    document.body.appendChild(box);
  }

  return { show };
})();
