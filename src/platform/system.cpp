/*
 * Checks the form of a web address before handing it to the current context's backend; a refusal
 * here is logged and returns false.
 */
#include "platform/system.h"

#include <cctype>

#include "platform/backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace zw {
namespace {

// scheme ":" with scheme = letter *( letter / digit / "+" / "-" / "." )
bool startsWithScheme(const std::string& url) {
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    // Decides at the first colon: "mailto:x" passes at index 6, "a/b:c" fails at its slash, and
    // "www" runs out without one.
    for (char c : url) {
        if (c == ':') return true;
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    return false;
}

}  // namespace

bool openURL(const std::string& url) {
    if (!startsWithScheme(url)) {
        logError("Cannot open the web address \"" + url + "\": it does not start with a scheme");
        return false;
    }
    Backend* backend = Engine::current().backend();
    if (!backend) {
        logError("Cannot open the web address \"" + url + "\": no backend runs the game");
        return false;
    }
    return backend->openURL(url);
}

}  // namespace zw
