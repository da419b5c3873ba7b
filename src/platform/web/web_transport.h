#pragma once
// What a transport of WebRequest shares with the others. Each build links one transport
// (libcurl natively, the browser's fetch on the web), which defines WebRequest::Transfer, the
// WebDriver that polls it once per frame, and WebRequest's constructor, destructor, start(),
// finish() and pendingCount().
#include <string>

#include "platform/web/web_request.h"

namespace zw {

// The usual reason phrase of an HTTP status code ("Not Found"), empty for an unusual one.
const char* httpReasonPhrase(long code);

// "HTTP/1.1 404 Not Found\r\n" -> "HTTP/1.1 404 Not Found"; a line without a reason (as HTTP/2
// sends) gets the usual one for its code.
std::string statusLineOf(std::string line);

// The error for an address that is not fetched: no scheme (not a well-formed address) or one
// other than http and https. Empty when `scheme` (lower case) is http or https.
std::string refusedAddress(const std::string& url, const std::string& scheme);

}  // namespace zw
