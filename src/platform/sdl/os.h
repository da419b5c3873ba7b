#pragma once
// Where the store file lives on a desktop.
#include <string>

namespace zw {

// The store file in the user's data folder for this app ("prefs.sqlite" in the folder that
// SDL_GetPrefPath("ZW", "ZWQuiz") gives, which it creates). Needs no window. If no such folder
// can be had, logs an error and answers "prefs.sqlite" in the working directory.
std::string defaultStorePath();

}  // namespace zw
