// The service worker: keeps every file of one build in a cache of its own, answers the page's
// requests for them from that cache (so the game starts offline after the first visit), keeps
// the fallback font's slices that a device without a CJK face fetched (only those it needs), and
// leaves everything else (question lists, other sites) to the network. A response that breaks
// off is never kept, so no half file stays for a later visit. A new build comes with
// a new worker, which caches the new files, takes over at once and deletes the old cache; a
// page of another build that it then controls reloads itself into this one (page.js).
"use strict";
const BUILD = "@BUILD@";
const FILES = ["@FILES@"];
const ON_DEMAND = ["@ON_DEMAND@"];  // kept once fetched
const CACHE = "zwquiz-" + BUILD;

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Each file is checked with the server, never taken unasked from the browser's cache; one
    // the page has just loaded and the server says is unchanged (304) is not sent again.
    await cache.addAll(FILES.map((f) => new Request(f, { cache: "no-cache" })));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys())
      if (key.startsWith("zwquiz-") && key !== CACHE) await caches.delete(key);
    await self.clients.claim();
  })());
});

// A page asks which build this worker serves.
self.addEventListener("message", (event) => {
  if (event.data === "build" && event.ports[0]) event.ports[0].postMessage(BUILD);
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(request, { ignoreSearch: true });
    if (hit) return hit;
    const response = await fetch(request);
    const path = new URL(request.url).pathname.slice(new URL(self.registration.scope).pathname.length);
    if (response.ok && ON_DEMAND.some((p) => path.startsWith(p)))
      event.waitUntil(cache.put(request, response.clone()).catch(() => {}));  // a body that breaks off is not kept
    return response;
  })());
});
