// Runs inside the module before main(): the store folder (/libsdl, where SDL_GetPrefPath points
// on the web) lives on IndexedDB and is read from it before the game starts. A browser that keeps
// nothing for the page (no IndexedDB at all, as in older private modes, or one that refuses to
// open it, storage blocked) gets the folder in memory only: the game starts and plays, and says
// on its start menu that this visit's progress will not be kept (Module.zwStoreUnavailable).
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(() => {
  FS.mkdir("/libsdl");
  let idb = null;
  try { idb = typeof indexedDB === "undefined" ? null : indexedDB; } catch (e) { /* refused to the page */ }
  if (!idb) {
    console.warn("No IndexedDB: the game's progress is kept for this visit only");
    Module.zwStoreUnavailable = true;
    return;
  }
  FS.mount(IDBFS, {}, "/libsdl");
  addRunDependency("zw-store");
  FS.syncfs(true, (error) => {
    if (error) {
      console.warn("IndexedDB refused the game's store; its progress is kept for this visit only:", error && error.message);
      Module.zwStoreUnavailable = true;
    }
    removeRunDependency("zw-store");
  });
});
