#pragma once
// What the game asks of the system outside it, through the backend that runs the context.
#include <string>

namespace zw {

// Opens a web address outside the game (the system's browser, a new browser tab). Only an
// address that starts with a scheme ("https:", "mailto:", ...) is passed on, which also keeps
// addresses that look like command-line options away from the system's opener. Returns false
// and logs an error when the address is refused, no backend runs the game, or the system
// cannot open it.
bool openURL(const std::string& url);

}  // namespace zw
