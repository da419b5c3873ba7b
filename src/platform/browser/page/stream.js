// The game's files, fetched by need (tools/web/make-packs.py cuts them into packs): the start
// pack, which the start menu needs, comes at once, beside the module; the other packs come one
// after another once the game runs, those of a scene that the player opens before they are in
// first. A pack goes into the module's files only once all of it has come, so a connection lost
// in the middle leaves no half file: the fetch is tried again, and while it waits the page says
// 網路中斷，重新連線中…. The service worker keeps what came for offline play (sw.js).
"use strict";

window.zwStream = (() => {
  const PACKS = "@PACKS@";  // the packs, their files and the packs of each scene (make-site.py)
  const packs = new Map(PACKS.packs.map((p) => [p.name, p]));
  const got = new Map();     // pack name -> its bytes, until the module takes them
  const inFiles = new Set(); // packs written into the module's files
  const queue = PACKS.packs.slice(1).map((p) => p.name);  // what comes after the start pack, in order
  const fetching = new Set();
  let files = null;          // the module's file system, once it runs
  let running = false;
  let resolveComplete;
  const stream = {
    reconnecting: false,
    onchange: () => {},       // the page's loading screen listens
    complete: new Promise((r) => (resolveComplete = r)),
    arrived: (name) => inFiles.has(name) || got.has(name),
  };

  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  const setReconnecting = (on) => {
    if (stream.reconnecting === on) return;
    stream.reconnecting = on;
    stream.onchange();
  };

  // Fetches a whole file, trying again (after 1, 2, 4, then every 5 seconds) until all of it
  // has come. `progress(n)` is told of every piece, and of what a broken try took back.
  async function fetchWhole(url, progress = () => {}) {
    for (let attempt = 0; ; attempt++) {
      let taken = 0;
      try {
        const response = await fetch(url);
        if (!response.ok) throw new Error(`${url}: HTTP ${response.status}`);
        const reader = response.body.getReader();
        const chunks = [];
        for (;;) {
          const { done, value } = await reader.read();
          if (done) break;
          chunks.push(value);
          taken += value.length;
          progress(value.length);
        }
        const whole = new Uint8Array(taken);
        let at = 0;
        for (const c of chunks) { whole.set(c, at); at += c.length; }
        setReconnecting(false);
        return whole;
      } catch (e) {
        progress(-taken);
        console.warn("A download broke off; trying again:", e.message);
        setReconnecting(true);
        await sleep(Math.min(5000, 1000 * 2 ** attempt));
      }
    }
  }

  // A pack's pictures decoded now, before a screen asks for them, from the pack's own bytes.
  function decodePictures(name, bytes) {
    const pictures = new Map();
    for (const [path, offset, size] of packs.get(name).files)
      if (path.endsWith(".png")) pictures.set("/assets/" + path, bytes.subarray(offset, offset + size));
    return window.zwImages.prepare([...pictures.keys()], (f) => pictures.get(f));
  }

  // A file in the module's files, its folder made first (once: making one that is there throws,
  // which is slow).
  const folders = new Set();
  function writeFile(full, bytes) {
    const folder = full.slice(0, full.lastIndexOf("/"));
    if (!folders.has(folder)) {
      files.mkdirTree(folder);
      folders.add(folder);
    }
    files.writeFile(full, bytes);
  }

  function write(name) {
    const bytes = got.get(name);
    got.delete(name);
    for (const [path, offset, size] of packs.get(name).files) writeFile("/assets/" + path, bytes.subarray(offset, offset + size));
    inFiles.add(name);
    if (window.zwAudio) window.zwAudio.filesArrived();
    if (inFiles.size === packs.size) resolveComplete();
    return decodePictures(name, bytes);
  }

  async function take(name) {
    fetching.add(name);
    got.set(name, await fetchWhole(packs.get(name).file));
    fetching.delete(name);
    if (files) write(name);
    pump();
  }

  // Two packs on their way at a time: one's round trip overlaps the other's bytes.
  function pump() {
    if (!running) return;
    while (fetching.size < 2 && queue.length) take(queue.shift());
  }

  // The start pack, at once: the module waits for it before the game starts.
  stream.start = { size: PACKS.packs[0].size, received: 0 };
  const startBytes = fetchWhole(PACKS.packs[0].file, (n) => { stream.start.received += n; stream.onchange(); })
    .then((bytes) => got.set(PACKS.packs[0].name, bytes));

  // Called once the module's script has run (its preInit), while the module itself may still be
  // on its way: the start pack's pictures are decoded as soon as it comes. Before main() (the
  // module's preRun, once it is in: its files take writes only then) the start waits until the
  // start pack is in the files and its pictures are decoded; the files that may come later are
  // made then too (an empty file until their pack is in).
  stream.install = (module, addDependency, removeDependency) => {
    const start = PACKS.packs[0].name;
    const pictures = startBytes.then(() => decodePictures(start, got.get(start)));
    (module.preRun = module.preRun || []).push(() => {
      addDependency("zw-start-pack");
      startBytes.then(() => {
        files = module.FS;
        for (const path of PACKS.late) writeFile("/assets/" + path, new Uint8Array(0));
        Promise.all([pictures, ...[...got.keys()].map(write)]).then(() => removeDependency("zw-start-pack"));
      });
    });
  };

  // Once the game runs: the rest comes in the background.
  stream.run = () => {
    running = true;
    pump();
  };

  // All the packs that a scene needs are in; if not, they go first in line.
  stream.sceneReady = (scene) => {
    const needed = (PACKS.scenes[scene] || []).filter((n) => !inFiles.has(n));
    if (!needed.length) return true;
    for (const n of needed.reverse()) {
      const i = queue.indexOf(n);
      if (i > 0) queue.unshift(...queue.splice(i, 1));
    }
    pump();
    return false;
  };
  // How much of a scene's packs is in, 0 to 1.
  stream.sceneProgress = (scene) => {
    const needed = PACKS.scenes[scene] || [];
    const total = needed.reduce((s, n) => s + packs.get(n).size, 0);
    const done = needed.filter((n) => inFiles.has(n)).reduce((s, n) => s + packs.get(n).size, 0);
    return total ? done / total : 1;
  };
  // Every file of the packs: the service worker keeps them.
  stream.urls = PACKS.packs.map((p) => p.file);
  return stream;
})();
