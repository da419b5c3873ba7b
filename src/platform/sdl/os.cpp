#include "platform/sdl/os.h"

#include <SDL.h>

#include <cctype>

#include "platform/core/log.h"

namespace zw {
namespace {

// scheme ":" with scheme = letter *( letter / digit / "+" / "-" / "." ); this also keeps
// addresses that look like command-line options away from the system's opener.
bool startsWithScheme(const std::string& url) {
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (char c : url) {
        if (c == ':') return true;
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    return false;
}

}  // namespace

std::string defaultStorePath() {
    char* folder = SDL_GetPrefPath("ZW", "ZWQuiz");
    if (!folder) {
        logError(std::string("No user data folder for the store (") + SDL_GetError() +
                 "); using prefs.sqlite in the working directory");
        return "prefs.sqlite";
    }
    std::string path = std::string(folder) + "prefs.sqlite";
    SDL_free(folder);
    return path;
}

bool openURL(const std::string& url) {
    if (!startsWithScheme(url)) {
        logError("Cannot open the web address \"" + url + "\": it does not start with a scheme");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        logError("Cannot open the web address \"" + url + "\": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace zw
