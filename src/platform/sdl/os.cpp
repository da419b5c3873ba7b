/*
 * Builds the store file's path, with a relative name as the fallback.
 */
#include "platform/sdl/os.h"

#include <SDL.h>

#include "platform/core/log.h"

namespace zw {

std::string defaultStorePath() {
    char* folder = SDL_GetPrefPath("ZW", "ZWQuiz");
    if (!folder) {
        logError(std::string("No user data folder for the store (") + SDL_GetError() +
                 "); using prefs.sqlite in the working directory");
        return "prefs.sqlite";
    }
    std::string path = std::string(folder) + "prefs.sqlite";
    // SDL allocated the string, so SDL must free it, after the copy.
    SDL_free(folder);
    return path;
}

}  // namespace zw
