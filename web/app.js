// The page's side of the installable app (linked with --pre-js): the service worker that keeps the game
// for offline play, and a word to the player when an update waits for the next start.
(function () {
  var container = typeof navigator === 'object' ? navigator.serviceWorker : undefined;
  // Without service workers (an old browser, file://, an address that is not secure) the page plays
  // from the network as it always did.
  if (!container || !window.isSecureContext || location.protocol === 'file:') return;

  function say(text) {
    console.warn('plumage: ' + text);
  }

  function updateReady() {
    var note = document.getElementById('plumage-update');
    if (!note) {
      note = document.createElement('div');
      note.id = 'plumage-update';
      note.setAttribute('role', 'status');
      note.style.cssText = 'position:absolute;left:0;right:0;bottom:0;padding:0.5em 1em;background:#5B2A5E;' +
          'color:#FFF4E6;font:15px/1.4 sans-serif;text-align:center;z-index:2;pointer-events:none';
      document.body.appendChild(note);
    }
    note.textContent = 'A new version of Plumage is ready: it starts the next time you open the game.';
    setTimeout(function () { note.hidden = true; }, 10000);
  }

  // A worker that reaches "installed" while another one runs this page is an update; one that becomes
  // redundant without getting there could not keep the game (it says why in a message).
  function follow(worker, registration) {
    if (!worker || worker.plumageFollowed) return;
    worker.plumageFollowed = true;
    var installed = false;
    worker.addEventListener('statechange', function () {
      if (worker.state === 'installed') {
        installed = true;
        if (container.controller) updateReady();
      } else if (worker.state === 'redundant' && !installed) {
        say(registration.active ? 'the update was not kept; the build kept before plays on'
                                : 'no offline copy of the game was made; it plays from the network');
      }
    });
  }

  container.addEventListener('message', function (event) {
    if (event.data && event.data.plumage === 'log') say(event.data.text);
  });

  function register() {
    container.register('service_worker.js', {scope: './'}).then(function (registration) {
      follow(registration.installing, registration);
      if (registration.waiting && container.controller) updateReady();
      registration.addEventListener('updatefound', function () {
        follow(registration.installing, registration);
      });
    }, function (e) {
      say('the game cannot be kept for offline play (' + e + ')');
    });
  }

  // Once the game runs: its files are in the browser's HTTP cache by then, and the copy revalidates
  // them instead of fetching them a second time beside the game's own first load.
  Module.postRun = [].concat(Module.postRun || [], register);
})();
