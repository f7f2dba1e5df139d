// The page's service worker: it keeps the page's files in a cache, so that after a first visit
// the page opens and analyses with no network.
//
// The files come from the cache first. The cache's name holds the version and a digest of the
// files, written in when the page is built, so a build that changes any file changes this script
// too: the browser then installs the new worker, which fills a cache of its own and, once it
// takes over, deletes the old one. The page open at that moment keeps its files until reloaded.
'use strict';

const pageCache = '@PAGE_CACHE@';
const pageFiles = '@PAGE_FILES@'.split(' ');

self.addEventListener('install', (event) => {
    // Past the browser's HTTP cache, which might still hold a file of the build before.
    const requests = pageFiles.map((file) => new Request(file, {cache: 'reload'}));
    event.waitUntil(caches.open(pageCache)
                        .then((cache) => cache.addAll(requests))
                        .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    const isOld = (name) => name.startsWith('pushtally-') && name !== pageCache;
    const deleteOld = (names) => Promise.all(names.filter(isOld).map((old) => caches.delete(old)));
    event.waitUntil(caches.keys().then(deleteOld).then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
    if (event.request.method !== 'GET')
        return;
    event.respondWith(caches.open(pageCache)
                          .then((cache) => cache.match(event.request, {ignoreSearch: true}))
                          .then((kept) => kept || fetch(event.request)));
});
