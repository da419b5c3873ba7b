#pragma once
// The browser build's services that the web page provides: leaving the page, which is what
// quitting means in a browser tab (the store on IndexedDB is store.h).
// The back gesture, which the page's history trap catches, reaches the browser backend
// (browser_backend.h).
// Opening a web address needs nothing here: SDL_OpenURL opens a new tab on the web.
namespace zw {

// Leaves the game: closes the window where the browser lets a page do that (an installed
// app's window), else goes back to the page before the game, else to an empty page.
void leavePage();

}  // namespace zw
