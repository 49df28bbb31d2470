// The page's half of the browser build (linked with --pre-js): lasting saves, sound after the first
// gesture, one event per tap, the back button.
(function () {
  var storage = { loaded: false, failedLoad: false, syncing: false, again: false, failing: false };
  var kNotKept = 'This browser does not let Plumage keep your progress (storage is blocked). ' +
      'You can play on, but nothing is saved when the page closes.';
  var kNotSaved = 'Your progress could not be saved in this browser (its storage is full or blocked). ' +
      'The game goes on; saving is tried again.';
  function notice(text) {
    if (Module.plumageNotice) Module.plumageNotice(text);
  }

  // The data folder lives on IndexedDB: read it back before the game starts.
  Module.preRun = [].concat(Module.preRun || [], function () {
    FS.mkdir('/data');
    try {
      FS.mount(IDBFS, {}, '/data');
    } catch (e) {
      storage.failedLoad = true;
    }
    addRunDependency('plumage-storage');
    FS.syncfs(true, function (err) {
      // A store that could not be read is never written over: its saves may still be there.
      if (err) {
        storage.failedLoad = true;
        console.warn('plumage: the saved game cannot be read: ' + err);
      }
      if (storage.failedLoad) notice(kNotKept);
      storage.loaded = true;
      removeRunDependency('plumage-storage');
    });
  });

  // After every save, and when the page is hidden: one copy at a time, another one after it if asked.
  Module.plumageSyncStorage = function sync() {
    if (!storage.loaded || storage.failedLoad) return;
    if (storage.syncing) {
      storage.again = true;
      return;
    }
    storage.syncing = true;
    var done = function (err) {
      storage.syncing = false;
      if (err) {
        console.warn('plumage: saving to the browser\'s storage failed: ' + err);
        storage.failing = true;
        notice(kNotSaved);
      } else if (storage.failing) {
        storage.failing = false;
        notice('');
      }
      if (storage.again) {
        storage.again = false;
        sync();
      }
    };
    try {
      FS.syncfs(false, done);
    } catch (e) {
      done(e);
    }
  };

  function hidden() {
    if (Module.calledRun && Module._plumage_page_hidden) Module._plumage_page_hidden();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') hidden();
  });
  window.addEventListener('pagehide', hidden);

  // Browsers start sound only from a gesture; SDL made its audio context before one.
  function resumeAudio() {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  ['pointerup', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeAudio, true);
  });

  // A tap comes as touches and then as a mouse click made up from them: keep the touches only.
  function noMouseFromTouch(e) {
    if (e.cancelable) e.preventDefault();
  }
  ['touchstart', 'touchend', 'touchmove'].forEach(function (type) {
    Module.canvas.addEventListener(type, noMouseFromTouch, {passive: false});
  });

  // The browser's back button is the game's back key; the page stays.
  if (window.history && history.pushState) {
    history.pushState({plumage: true}, '');
    window.addEventListener('popstate', function () {
      history.pushState({plumage: true}, '');
      if (Module.calledRun && Module._plumage_back) Module._plumage_back();
    });
  }
})();
