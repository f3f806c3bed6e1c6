// Runs inside the game's module, before main: keeps the store in the
// browser's IndexedDB and unlocks the audio on the first touch, click or key.
(function () {
  'use strict';
  Module.preRun = Module.preRun || [];
  Module.postRun = Module.postRun || [];

  // The store folder is read back from IndexedDB before main opens the store,
  // then written back every few seconds and whenever the page is hidden or left.
  Module.vornexSyncs = 0;  // completed write-backs, for the page and its test
  var syncing = false;
  var again = false;
  function persist() {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('vornex: the store could not be written back: ' + err);
      else Module.vornexSyncs++;
      if (again) {
        again = false;
        persist();
      }
    });
  }
  Module.vornexPersist = persist;
  Module.preRun.push(function () {
    FS.mkdir('/store');
    FS.mount(IDBFS, {}, '/store');
    addRunDependency('vornex-store');
    FS.syncfs(true, function (err) {
      if (err) console.warn('vornex: the stored records could not be read back: ' + err);
      removeRunDependency('vornex-store');
    });
  });
  Module.postRun.push(function () {
    setInterval(persist, 2000);
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') persist();
    });
    window.addEventListener('pagehide', persist);
  });

  // Browsers start audio suspended until the user touches the page.
  function unlockAudio() {
    if (typeof AL === 'undefined' || !AL.contexts) return;
    var contexts = 0;
    var waiting = false;
    for (var id in AL.contexts) {
      var c = AL.contexts[id];
      if (!c || !c.audioCtx) continue;
      contexts++;
      if (c.audioCtx.state !== 'running') {
        waiting = true;
        c.audioCtx.resume();
      }
    }
    if (contexts > 0 && !waiting) {
      ['touchend', 'mousedown', 'keydown'].forEach(function (e) {
        window.removeEventListener(e, unlockAudio, true);
      });
    }
  }
  ['touchend', 'mousedown', 'keydown'].forEach(function (e) {
    window.addEventListener(e, unlockAudio, true);
  });
})();
