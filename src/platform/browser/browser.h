#pragma once
// The browser build's services that the web page provides:
//   - the store file lives under /libsdl (where SDL_GetPrefPath points on the web), a folder
//     that store.pre.js mounts on IndexedDB and loads before main() runs; flushStore() copies
//     it back after every committed write;
//   - leaving the page, which is what quitting means in a browser tab.
// The back gesture, which the page's history trap catches, reaches the browser backend
// (browser_backend.h).
// Opening a web address needs nothing here: SDL_OpenURL opens a new tab on the web.
namespace zw {

// Starts copying the store folder to IndexedDB (asynchronous; a copy asked for while one runs
// follows it, so the last write always reaches IndexedDB).
void flushStore();

// The browser keeps nothing for the page (no IndexedDB, or it refused to open): the store folder
// is in memory only, for this visit.
bool storeKeptInMemoryOnly();

// Leaves the game: closes the window where the browser lets a page do that (an installed
// app's window), else goes back to the page before the game, else to an empty page.
void leavePage();

}  // namespace zw
