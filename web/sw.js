// Keeps the page's files, so that once opened it works without a network.
// The tape font's whole form (for characters beyond ASCII, Latin-1 and kana)
// is kept once a page has needed it.
// The cache is named after the build, so that a new build replaces it.
const Cache = 'quintape-BUILD_ID';
const Files = ['./', 'index.html', 'style.css', 'app.js', 'core.js', 'picture.js', 'share.js',
  'quintape.wasm', 'usage.txt', 'manifest.webmanifest', 'fonts/ipagp-basic.ttf',
  'fonts/LiberationMono-Regular.ttf', 'icons/quintape-32.png', 'icons/quintape-256.png'];

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(Cache).then((c) => c.addAll(Files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k !== Cache).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The network first, so that a served page is always the latest build; the
// kept copy when there is no network.
self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET') return;
  e.respondWith(fetch(e.request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(Cache).then((c) => c.put(e.request, copy));
    }
    return response;
  }).catch(() => caches.match(e.request, { ignoreSearch: true })));
});
