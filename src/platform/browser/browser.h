#pragma once
// The browser build's services that the web page provides:
//   - the store file lives under /libsdl (where SDL_GetPrefPath points on the web), a folder
//     that store.pre.js mounts on IndexedDB and loads before main() runs; flushStore() copies
//     it back after every committed write;
//   - leaving the page, which is what quitting means in a browser tab;
//   - the back key that the page's history trap turns the back gesture into.
// Opening a web address needs nothing here: SDL_OpenURL opens a new tab on the web.
namespace zw {

// Starts copying the store folder to IndexedDB (asynchronous; a copy asked for while one runs
// follows it, so the last write always reaches IndexedDB).
void flushStore();

// Leaves the game: closes the window where the browser lets a page do that (an installed
// app's window), else goes back to the page before the game, else to an empty page.
void leavePage();

// Back-key presses that the page has asked for since the last call (zw_back_key()).
int takeBackKeyPresses();

}  // namespace zw
