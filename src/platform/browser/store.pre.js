// The game's store in the browser, on IndexedDB (the C++ side is platform/browser/store.cpp).
//
// Before main() runs (from the moment the module's script has run, while the module itself may
// still be on its way), the database "zwquiz" is opened and every value read, so that the game
// starts with them in memory; on the first visit of this build, the store file that earlier
// builds kept in IndexedDB through the module's file system is read as well, once, for the game
// to carry its values over. Where the browser keeps no data for the page (no IndexedDB, storage
// switched off, a private window that refuses it) or the database does not open in time, the
// game starts all the same with its values in memory only, and is told why.
//
// Writes: each change the game makes is queued, and the queue goes to IndexedDB as one
// transaction at the end of the current task (the frame that made the change), with strict
// durability where the browser offers it, committed at once; the game hears when it has
// completed, or failed, and in which order. The queue also goes at once when the page is hidden
// or left (visibilitychange, pagehide), after the page's own handler has let the game run its
// frame for that.
Module["preInit"] = Module["preInit"] || [];
Module["preInit"].push(() => {
  const DB = "zwquiz";
  const EARLIER_DB = "/libsdl";  // the file system's database: one record per file, by path
  const EARLIER_FILE = "/libsdl/ZW/ZWQuiz/prefs.sqlite";
  const OPEN_LIMIT_MS = 5000;

  // What a failure means for the player: the faults of the game's store that a browser can
  // have (StoreFault, platform/store/prefs.h, by number).
  const FAULT = { full: 5, unavailable: 7, failed: 8 };
  const faultOf = (error, opening) => {
    const name = (error && error.name) || "";
    if (name === "QuotaExceededError") return FAULT.full;
    // What browsers say when the page may keep no data (storage off, some private windows).
    if (opening && (name === "SecurityError" || name === "InvalidStateError" || name === "NotAllowedError"))
      return FAULT.unavailable;
    return FAULT.failed;
  };
  const describe = (error) => (error ? `${error.name || "Error"}: ${error.message || error}` : "unknown error");

  const store = {
    db: null,
    values: [],          // [key, value] pairs as read at the start
    bytes: [],           // [key, Uint8Array] pairs of the byte values as read at the start
    earlier: null,       // the earlier builds' store file (bytes), until the game has taken it
    carriedOver: false,  // the earlier file's values were taken on a visit before
    problem: null,       // { fault, detail } when the values live in memory only
    lastError: "",       // the detail of the last failed write, for the game to read
    queue: new Map(),    // key -> { value } or { remove: true }: the writes not yet handed over
    bytesQueue: new Map(),  // the same for the byte values (a Uint8Array, or { remove: true })
    carryNote: null,     // the note that the earlier file's values were taken, with the next writes
    through: 0,          // the number of the last queued write
    queued: false,

    put(id, key, value) { this.enqueue(id, key, { value }); },
    remove(id, key) { this.enqueue(id, key, { remove: true }); },
    // Byte values are not numbered: they go in the transaction of the frame's other writes.
    putBytes(key, bytes) { this.bytesQueue.set(key, bytes); this.soon(); },
    removeBytes(key) { this.bytesQueue.set(key, { remove: true }); this.soon(); },
    enqueue(id, key, write) {
      this.queue.set(key, write);
      this.through = id;
      this.soon();
    },
    // Written in the same transaction as the values taken over, so that both or neither are kept.
    noteCarriedOver(count) {
      this.carryNote = { from: EARLIER_FILE, values: count, at: Date.now() };
      this.soon();
    },
    soon() {
      if (this.queued) return;
      this.queued = true;
      queueMicrotask(() => this.flush());
    },

    // Hands every queued write to IndexedDB in one transaction, committed at once.
    flush() {
      this.queued = false;
      if (!this.queue.size && !this.carryNote && !this.bytesQueue.size) return;
      const writes = this.queue;
      const byteWrites = this.bytesQueue;
      const note = this.carryNote;
      const through = this.through;
      this.queue = new Map();
      this.bytesQueue = new Map();
      this.carryNote = null;
      const settle = (ok, error) => {
        if (!ok) this.lastError = describe(error);
        if (Module._zw_store_settled) Module._zw_store_settled(through, ok ? 1 : 0, ok ? 0 : faultOf(error, false));
      };
      try {
        const tx = this.db.transaction(["prefs", "meta", "bytes"], "readwrite", { durability: "strict" });
        const prefs = tx.objectStore("prefs");
        writes.forEach((w, key) => (w.remove ? prefs.delete(key) : prefs.put(w.value, key)));
        const bytes = tx.objectStore("bytes");
        byteWrites.forEach((w, key) => (w.remove ? bytes.delete(key) : bytes.put(w, key)));
        if (note) tx.objectStore("meta").put(note, "carriedOver");
        tx.oncomplete = () => settle(true);
        tx.onabort = () => settle(false, tx.error);
        if (tx.commit) tx.commit();
      } catch (e) {
        settle(false, e);
      }
    },
  };
  Module.zwStore = store;
  document.addEventListener("visibilitychange", () => { if (document.visibilityState === "hidden") store.flush(); });
  window.addEventListener("pagehide", () => store.flush());

  // A request as a promise.
  const done = (request) => new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });

  const openDatabase = () => new Promise((resolve, reject) => {
    const request = indexedDB.open(DB, 2);
    request.onupgradeneeded = () => {
      const db = request.result;
      // Version 1 had the first two; version 2 adds the byte values (the game in progress).
      if (!db.objectStoreNames.contains("prefs")) db.createObjectStore("prefs");  // the game's values, by key
      if (!db.objectStoreNames.contains("meta")) db.createObjectStore("meta");    // what the store itself remembers
      if (!db.objectStoreNames.contains("bytes")) db.createObjectStore("bytes");  // byte values, by key
    };
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
    request.onblocked = () => console.warn("The game's records wait for another tab of the game to close");
  });

  // The earlier store file, or null when there is none. Opens its database only if it exists.
  const readEarlierFile = () => new Promise((resolve) => {
    let request;
    try {
      request = indexedDB.open(EARLIER_DB);
    } catch (e) {
      return resolve(null);
    }
    request.onupgradeneeded = () => request.transaction.abort();  // it did not exist: leave it so
    request.onerror = (e) => {
      e.preventDefault();
      resolve(null);
    };
    request.onsuccess = () => {
      const db = request.result;
      const finish = (bytes) => {
        db.close();
        resolve(bytes);
      };
      if (!db.objectStoreNames.contains("FILE_DATA")) return finish(null);
      try {
        done(db.transaction("FILE_DATA", "readonly").objectStore("FILE_DATA").get(EARLIER_FILE)).then(
          (entry) => finish(entry && entry.contents ? new Uint8Array(entry.contents) : null),
          () => finish(null));
      } catch (e) {
        finish(null);
      }
    };
  });

  // The database and what it holds, or { problem } when the values must live in memory only.
  const open = async () => {
    let factory;
    try {
      factory = typeof indexedDB === "undefined" ? null : indexedDB;  // (a sandboxed page may throw here)
    } catch (e) {
      factory = null;
    }
    if (!factory) return { problem: { fault: FAULT.unavailable, detail: "this browser gives the page no IndexedDB" } };
    let db;
    try {
      db = await openDatabase();
    } catch (e) {
      return { problem: { fault: faultOf(e, true), detail: describe(e) } };
    }
    try {
      const tx = db.transaction(["prefs", "meta", "bytes"], "readonly");
      const [keys, values, carried, byteKeys, byteValues] = await Promise.all([
        done(tx.objectStore("prefs").getAllKeys()),
        done(tx.objectStore("prefs").getAll()),
        done(tx.objectStore("meta").get("carriedOver")),
        done(tx.objectStore("bytes").getAllKeys()),
        done(tx.objectStore("bytes").getAll()),
      ]);
      const bytes = byteKeys.map((key, i) => [String(key), new Uint8Array(byteValues[i])]);
      const earlier = carried ? null : await readEarlierFile();
      return { db, values: keys.map((key, i) => [String(key), Number(values[i])]), bytes, carriedOver: !!carried, earlier };
    } catch (e) {
      db.close();
      return { problem: { fault: faultOf(e, true), detail: describe(e) } };
    }
  };

  addRunDependency("zw-store");
  let started = false;
  const start = (opened) => {
    clearTimeout(limit);
    if (started) {
      if (opened.db) opened.db.close();  // too late: the game runs without it
      return;
    }
    started = true;
    Object.assign(store, opened);
    // Another tab of a newer build needs the database: this one lets go (its writes fail from then on).
    if (store.db) store.db.onversionchange = () => store.db.close();
    removeRunDependency("zw-store");
  };
  const limit = setTimeout(() => start({ problem: { fault: FAULT.failed, detail: `IndexedDB did not open within ${OPEN_LIMIT_MS / 1000} s` } }),
             OPEN_LIMIT_MS);
  open().then(start, (e) => start({ problem: { fault: FAULT.failed, detail: describe(e) } }));
});
