// The page's service worker: it keeps one whole build of the page in a cache named after the
// build's content, so that a second visit starts from the cache and plays with no network. A new
// build is a new worker with a new cache, filled whole before it takes over; the old cache then
// goes, so two builds' files are never mixed. (The build writes the name and the file list.)
const CACHE = "quorvel-@BUILD_HASH@";
const FILES = ["./", @BUILD_FILES@];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
      names.filter((name) => name.startsWith("quorvel-") && name !== CACHE).map((name) => caches.delete(name)))));
});

// The page itself is the same whatever its query (?replay=...); anything else not in the build,
// such as a replay file on the same site, comes from the network.
self.addEventListener("fetch", (event) => {
  const navigation = event.request.mode === "navigate";
  event.respondWith(caches.open(CACHE)
      .then((cache) => cache.match(navigation ? "./" : event.request))
      .then((kept) => kept || fetch(event.request)));
});
