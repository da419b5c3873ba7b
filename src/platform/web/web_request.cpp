// The parts of WebRequest that do not depend on the transport.
#include "platform/web/web_transport.h"

#include <cctype>
#include <cstdlib>
#include <utility>

namespace zw {

// Unknown codes give an empty string, never null, so the result can be dereferenced at once.
const char* httpReasonPhrase(long code) {
    switch (code) {
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 410: return "Gone";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        default: return "";
    }
}

// Trims the line end and adds a reason phrase where the server sent none, as HTTP/2 does: "HTTP/2
// 404" followed by a line break becomes "HTTP/2 404 Not Found". "HTTP/1.1 404 Missing" keeps its
// own phrase, and a code without a known phrase stays bare.
std::string statusLineOf(std::string line) {
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    size_t first = line.find(' ');
    if (first == std::string::npos) return line;
    size_t second = line.find(' ', first + 1);
    if (second == std::string::npos || second + 1 >= line.size()) {
        long code = std::strtol(line.c_str() + first + 1, nullptr, 10);
        if (const char* phrase = httpReasonPhrase(code); *phrase) {
            line = line.substr(0, second == std::string::npos ? line.size() : second);
            line += ' ';
            line += phrase;
        }
    }
    return line;
}

// An empty result means the address is accepted. The comparison is case-sensitive, so the scheme
// must already be in lower case.
std::string refusedAddress(const std::string& url, const std::string& scheme) {
    if (scheme.empty()) return "Failed to fetch: \"" + url + "\" is not a well-formed web address";
    if (scheme != "http" && scheme != "https")
        return "Failed to fetch: the scheme \"" + scheme + "\" is not supported (only http and https)";
    return {};
}

std::shared_ptr<WebRequest> WebRequest::get(const std::string& url, const WebOptions& options) {
    // Shared ownership is needed because the transport tracks a settled request by weak pointer
    // until its callback runs.
    std::shared_ptr<WebRequest> request(new WebRequest(url, options));
    request->start();
    return request;
}

// Runs the callback at once if the request is already done; otherwise stores it, replacing one set
// before.
void WebRequest::onDone(DoneCallback callback) {
    if (done_) {
        if (callback) callback(*this);
        return;
    }
    onDone_ = std::move(callback);
}

}  // namespace zw
