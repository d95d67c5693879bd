// One tab plays: the game holds a lock of the origin (Web Locks) while its page lives. A second
// tab says the game is open elsewhere and starts by itself once the first one has gone. Without
// this both would load the saved progress, and the last to write would undo the other's.
// A browser without Web Locks (before Safari 15.4, Firefox 96) plays in every tab, as before.
'use strict';
window.straddleOneTab = (function () {
  const lockName = 'straddle game';
  const forever = new Promise(() => {});

  /// Resolves once this tab holds the game; calls waiting() first if another tab has it now.
  function claim(waiting) {
    if (!navigator.locks) return Promise.resolve();
    return new Promise(resolve => {
      const hold = () => { resolve(); return forever; };  // released only with the page
      navigator.locks.request(lockName, { ifAvailable: true }, lock => {
        if (lock) return hold();
        console.log('straddle: the game is open in another tab; waiting for it to close');
        waiting();
        return navigator.locks.request(lockName, hold);
      });
    });
  }

  return { claim };
})();
