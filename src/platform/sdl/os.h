#pragma once
// What the game asks of the operating system: where the store file lives, and opening a web
// address in the system's browser.
#include <string>

namespace zw {

// The store file in the user's data folder for this app ("prefs.sqlite" in the folder that
// SDL_GetPrefPath("ZW", "ZWQuiz") gives, which it creates). Needs no window. If no such folder
// can be had, logs an error and answers "prefs.sqlite" in the working directory.
std::string defaultStorePath();

// Asks the system to open `url` (SDL_OpenURL; no shell is involved). Only an address that
// starts with a scheme ("https:", "mailto:", ...) is passed on. Returns false and logs an error
// when the address is refused or the system cannot open it.
bool openURL(const std::string& url);

}  // namespace zw
