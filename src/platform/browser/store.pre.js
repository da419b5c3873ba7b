// Runs inside the module before main(): the store folder (/libsdl, where SDL_GetPrefPath points
// on the web) lives on IndexedDB and is read from it before the game starts.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(() => {
  FS.mkdir("/libsdl");
  FS.mount(IDBFS, {}, "/libsdl");
  addRunDependency("zw-store");
  FS.syncfs(true, (error) => {
    if (error) console.error("The saved game could not be read from IndexedDB:", error);
    removeRunDependency("zw-store");
  });
});
