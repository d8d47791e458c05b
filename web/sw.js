// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Keeps the program's files after the first visit, so that the page starts with no network: a
// classroom's network may fail. Each build has its own store (its name carries the build), made
// whole before it takes over from the one before, which is then thrown away.
'use strict';

const store = 'klaviatura-@BUILD@';
const files = ['./', 'index.html', 'page.css', 'start.js', 'qtloader.js', 'klaviatura.js',
    'klaviatura.wasm'];

self.addEventListener('install', event => {
    event.waitUntil(caches.open(store)
        .then(cache => cache.addAll(files.map(file => new Request(file, { cache: 'no-cache' }))))
        .then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
    event.waitUntil(caches.keys()
        .then(names => Promise.all(names.filter(name => name.startsWith('klaviatura-')
            && name !== store).map(name => caches.delete(name))))
        .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin)
        return;
    event.respondWith(caches.open(store)
        .then(cache => cache.match(request, { ignoreSearch: true }))
        .then(kept => kept || fetch(request)));
});
