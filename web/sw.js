// The site's service worker: keeps every file of this version of the site in
// a cache named after the version, so the game starts from the cache, and
// offline, from the second start on. Each build writes its own version in
// (web/finish_site.py): a new version is installed in the background while
// the old one plays (the running game has all its files already), takes over
// at once and removes the old cache, so the next start is the new version.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'vornex-' + VERSION;

self.addEventListener('install', (event) => {
  // Fetched past the HTTP cache, so a new version never caches an old file.
  event.waitUntil(caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, {cache: 'reload'}))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
      names.filter((n) => n.startsWith('vornex-') && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  // The page's address may carry ?scene=NAME: any page of the site is index.html.
  const key = request.mode === 'navigate' ? new URL('./', location.href).href : request;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(key, {ignoreSearch: request.mode === 'navigate'})
      .then((hit) => hit || fetch(request))));
});
