// Runs inside the game's module, before main: keeps the store in the
// browser's IndexedDB and unlocks the audio on the first touch, click or key.
(function () {
  'use strict';
  Module.preRun = Module.preRun || [];
  Module.postRun = Module.postRun || [];

  // The store folder is read back from IndexedDB before main opens the store,
  // then written back every two seconds, and at once whenever the page is
  // hidden or left (even while an earlier write-back is still running: a
  // page being closed gets no later turn). A store that could not be read
  // back is never written back: the empty one the game started on would
  // replace the player's saved records. Whenever records cannot be kept, a
  // line on the screen says so.
  Module.vornexSyncs = 0;  // completed write-backs, for the page and its test
  var readBack = false;    // the saved records were read back: only then may they be written
  var running = 0;         // write-backs under way
  var again = false;       // a periodic write-back was asked for while one ran
  function storeLine(text) {
    var line = document.getElementById('store-line');
    if (line) {
      line.textContent = text;
      line.style.display = text ? '' : 'none';
    }
  }
  // The one call that copies the store to IndexedDB (the browser test wraps it).
  Module.vornexWriteBack = function (done) {
    FS.syncfs(false, done);
  };
  function writeBack() {
    running++;
    Module.vornexWriteBack(function (err) {
      running--;
      if (err) {
        console.warn('vornex: the store could not be written back: ' + err);
        storeLine('Your records cannot be saved in this browser (' + err + ').');
      } else {
        Module.vornexSyncs++;
        storeLine('');
      }
      if (again && running === 0) {
        again = false;
        writeBack();
      }
    });
  }
  function persist() {
    if (!readBack) return;
    if (running > 0) {
      again = true;
      return;
    }
    writeBack();
  }
  function flush() {
    if (!readBack) return;
    again = false;
    writeBack();  // IndexedDB commits it after any write-back still running
  }
  Module.vornexPersist = persist;
  Module.preRun.push(function () {
    FS.mkdir('/store');
    FS.mount(IDBFS, {}, '/store');
    addRunDependency('vornex-store');
    FS.syncfs(true, function (err) {
      if (err) {
        console.warn('vornex: the stored records could not be read back: ' + err);
        storeLine('Your saved records could not be read (' + err + '); this session\'s records will not be saved.');
      } else {
        readBack = true;
      }
      removeRunDependency('vornex-store');
    });
  });
  Module.postRun.push(function () {
    setInterval(persist, 2000);
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') flush();
    });
    window.addEventListener('pagehide', flush);
  });

  // Interruptions: the page hidden (another app, the screen locked), the
  // focus lost or the page frozen pause a run at once, song and all (the
  // game gets no frames while hidden, so it cannot see this for itself); the
  // player resumes from the pause screen. The audio stops with the page and
  // comes back with it, so a menu's song does not play on in the background.
  function audioContexts() {
    if (typeof AL === 'undefined' || !AL.contexts) return [];
    return Object.values(AL.contexts).filter(function (c) { return c && c.audioCtx; }).map(function (c) {
      return c.audioCtx;
    });
  }
  function interrupted() {
    if (Module.calledRun) Module._vx_web_interrupted();
  }
  Module.postRun.push(function () {
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') {
        interrupted();
        audioContexts().forEach(function (a) { a.suspend(); });
      } else {
        audioContexts().forEach(function (a) { a.resume(); });
      }
    });
    window.addEventListener('blur', interrupted);
    window.addEventListener('pagehide', interrupted);
    document.addEventListener('freeze', interrupted);
  });

  // The screen's safe area (a notch, rounded corners, the home bar): CSS
  // env(safe-area-inset-*), read from a hidden element padded by them, told
  // to the game in canvas pixels at the start and whenever they change (the
  // element's size follows its padding: turning the phone, or the browser's
  // bars coming and going).
  Module.postRun.push(function () {
    var probe = document.createElement('div');
    probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
        'padding:env(safe-area-inset-top,0) env(safe-area-inset-right,0) env(safe-area-inset-bottom,0) ' +
        'env(safe-area-inset-left,0)';
    document.body.appendChild(probe);
    function tell() {
      var s = getComputedStyle(probe);
      var ratio = window.devicePixelRatio || 1;
      Module._vx_web_safe_insets(parseFloat(s.paddingLeft) * ratio, parseFloat(s.paddingRight) * ratio,
                                 parseFloat(s.paddingTop) * ratio, parseFloat(s.paddingBottom) * ratio);
    }
    tell();
    new ResizeObserver(tell).observe(probe, {box: 'border-box'});
    window.addEventListener('resize', tell);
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
