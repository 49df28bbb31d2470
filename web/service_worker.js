// The service worker: the game kept whole for offline play. web/app.py puts the build's hash and its
// files (with their SHA-256) where the marker below is.
'use strict';
/* BUILD */
const kPrefix = 'plumage-';
const kCache = kPrefix + kBuild;

function log(text) {
  console.warn('plumage: ' + text);
  // The page says it too, where the player's console is.
  self.clients.matchAll({type: 'window', includeUncontrolled: true})
      .then((all) => all.forEach((c) => c.postMessage({plumage: 'log', text})))
      .catch(() => {});
}

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

// Every file, checked against the build's digest, before any goes in: a file from an older build
// (a stale proxy, a server half through a deploy) fails the install instead of mixing builds.
async function fill() {
  const responses = await Promise.all(Object.entries(kFiles).map(async ([name, sha]) => {
    const response = await fetch(new Request(name, {cache: 'no-cache'}));
    if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
    const body = await response.clone().arrayBuffer();
    if (hex(await crypto.subtle.digest('SHA-256', body)) !== sha) throw new Error(name + ' is not of this build');
    return [name, response];
  }));
  const cache = await caches.open(kCache);
  for (const [name, response] of responses) await cache.put(name, response);
}

self.addEventListener('install', (event) => {
  event.waitUntil(fill().catch(async (e) => {
    // Half a cache is no cache: the page goes on from the network, and the next visit tries again.
    await caches.delete(kCache).catch(() => {});
    log(self.registration.active
            ? 'the new build could not be kept for offline play (' + e + '); the one kept before plays on'
            : 'the game could not be kept for offline play (' + e + '); it plays from the network');
    throw e;
  }));
});

// Only once the new cache is whole does this worker take over: then the old builds go.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
      names.filter((n) => n.startsWith(kPrefix) && n !== kCache).map((n) => caches.delete(n)))));
});

self.addEventListener('message', (event) => {
  if (event.data && event.data.plumage === 'take-over') self.skipWaiting();
});

// The file of this build a request names, or null for one the worker leaves to the network.
function keptName(request) {
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length);
  if (request.mode === 'navigate' && (name === '' || name === 'index.html')) return 'plumage.html';
  return Object.prototype.hasOwnProperty.call(kFiles, name) ? name : null;
}

async function fromCache(request, name) {
  const cache = await caches.open(kCache);
  const kept = await cache.match(name);
  if (kept) return kept;
  return fetch(request);
}

// A page that waits for the update to take over before it asks for the page again: nothing of the
// old build is loaded meanwhile.
const kSwitching = '<!doctype html><meta charset="utf-8"><title>Plumage</title>' +
    '<body style="background:#FDE6EE"><script>' +
    'var left = 50;' +
    'function again() {' +
    '  navigator.serviceWorker.getRegistration().then(function (r) {' +
    '    if (!r || --left < 0 || (!r.waiting && !r.installing && r.active && r.active.state === "activated"))' +
    '      location.reload();' +
    '    else setTimeout(again, 100);' +
    '  }, function () { location.reload(); });' +
    '}' +
    'again();' +
    '</script>';

// A start of the game is the safe moment for a waiting update: no game runs in this page yet. With
// other windows of the game open it waits until they are closed, as updates do.
async function navigate(request, name) {
  const waiting = self.registration.waiting;
  if (waiting) {
    const windows = await self.clients.matchAll({type: 'window'});
    if (windows.length <= 1) {
      waiting.postMessage({plumage: 'take-over'});
      return new Response(kSwitching, {headers: {'Content-Type': 'text/html; charset=utf-8'}});
    }
  }
  return fromCache(request, name);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const name = keptName(request);
  if (!name) return;
  event.respondWith(request.mode === 'navigate' ? navigate(request, name) : fromCache(request, name));
});
