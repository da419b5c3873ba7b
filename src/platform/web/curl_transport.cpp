// The web fetch of the native build, on libcurl's multi interface; the library itself is loaded
// when the first request starts (curl_library.h).
#include "platform/web/web_transport.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/web/curl_library.h"

namespace zw {

// Runs web requests on libcurl without blocking. Starting a request checks its address, configures
// an easy handle and adds it to the context's multi handle. From then on a per-frame poll moves
// the data, and two curl callbacks fill in the request's body, sizes and status line. When curl
// reports a transfer done, its outcome becomes an error text or success, the handle leaves the
// multi handle and the request is finished; user callbacks run last. Requests and driver point at
// each other with raw pointers, so whichever ends first has to unlink itself from the other.
struct WebDriver;

struct WebRequest::Transfer {
    const CurlLibrary& curl;
    WebDriver* driver = nullptr;  // while the transfer is in its context's multi handle
    CURL* easy = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string statusLine;  // of the last response (redirects replace it)
    bool tooLarge = false;
    bool encoded = false;  // the last response's body comes compressed: its announced size is not ours
    WebRequest* owner = nullptr;
    // Points at the owner's body_, as start() sets it; the request owns this Transfer, so the
    // target outlives it.
    std::string* body = nullptr;
    std::size_t maxBody = 0;

    explicit Transfer(const CurlLibrary& library) : curl(library) {}
    // The easy handle must already be off the multi handle here, which is why the driver's
    // remove() comes before the Transfer is destroyed.
    ~Transfer() {
        if (easy) curl.easy_cleanup(easy);
    }
};

namespace {

// Returns the scheme of `url` in lower case, or empty if it is not a well-formed address.
std::string schemeOf(const CurlLibrary& curl, const std::string& url) {
    // With no flags curl neither guesses a scheme nor adds a default, so "example.com/a" fails to
    // parse and gives an empty result.
    CURLU* u = curl.url();
    if (!u) return {};
    std::string scheme;
    char* part = nullptr;
    if (curl.url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl.url_get(u, CURLUPART_SCHEME, &part, 0) == CURLUE_OK && part) {
        scheme = part;
        std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    }
    // Still null when parsing failed, which curl's free accepts.
    curl.free(part);
    curl.url_cleanup(u);
    return scheme;
}

}  // namespace

// Owns one context's multi handle and advances every pending transfer once per frame, through a
// frame hook that exists only while something is pending. It is context state: it ends with its
// context, and a request that outlives it is left unfinished.
struct WebDriver {
    const CurlLibrary* curl = nullptr;
    CURLM* multi = nullptr;
    FrameHooks& hooks = Engine::current().frameHooks();
    int hookId = 0;
    // Not owning: a request that is dropped while pending takes itself out in its destructor.
    std::vector<WebRequest*> active;

    static WebDriver& of(Engine& engine) { return engine.state<WebDriver>(); }

    // Clearing each driver pointer keeps a request that outlives the context from calling back
    // into this object. The easy handles stay with their requests, and are detached before the
    // multi handle is cleaned up.
    ~WebDriver() {
        for (WebRequest* r : active) {
            curl->multi_remove_handle(multi, r->transfer_->easy);
            r->transfer_->driver = nullptr;
        }
        if (hookId) hooks.remove(hookId);
        if (multi) curl->multi_cleanup(multi);
    }

    // Creates the multi handle with the first request and the frame hook with the first pending
    // one. On false the request is not in the list and its driver is still null, so the caller may
    // finish it directly.
    bool add(WebRequest& r) {
        if (!multi) {
            curl = &r.transfer_->curl;
            multi = curl->multi_init();
        }
        if (!multi || curl->multi_add_handle(multi, r.transfer_->easy) != CURLM_OK) return false;
        r.transfer_->driver = this;
        active.push_back(&r);
        if (!hookId) hookId = hooks.add([this] { poll(); });
        return true;
    }

    // Does nothing for a request that this driver does not hold, so a second call is harmless.
    // Zeroing hookId lets the next add() register a new hook.
    void remove(WebRequest& r) {
        if (!r.transfer_ || r.transfer_->driver != this) return;
        curl->multi_remove_handle(multi, r.transfer_->easy);
        r.transfer_->driver = nullptr;
        std::erase(active, &r);
        if (active.empty() && hookId) {
            hooks.remove(hookId);
            hookId = 0;
        }
    }

    void poll() {
        int running = 0;
        curl->multi_perform(multi, &running);
        // Results are copied out first because a curl message does not survive the removal of its
        // handle, which complete() performs.
        std::vector<std::pair<WebRequest*, CURLcode>> finished;
        int left = 0;
        while (CURLMsg* m = curl->multi_info_read(multi, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            char* owner = nullptr;
            curl->easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &owner);
            finished.emplace_back(reinterpret_cast<WebRequest*>(owner), m->data.result);
        }
        // Settle every result before any callback runs: a callback may drop or start requests.
        std::vector<std::weak_ptr<WebRequest>> settled;
        // The raw pointers stay valid through this loop since complete() runs no user callback.
        // The weak pointers then tell the second loop which requests are still alive.
        for (auto [request, code] : finished) {
            settled.push_back(request->weak_from_this());
            complete(*request, code);
        }
        // The lock keeps the request alive during its callback. Emptying onDone_ before the call
        // means it cannot run twice.
        for (auto& weak : settled)
            if (auto request = weak.lock(); request && request->onDone_) std::exchange(request->onDone_, {})(*request);
    }

    static size_t onHeader(char* data, size_t size, size_t count, void* user) {
        auto& t = *static_cast<WebRequest::Transfer*>(user);
        std::string line(data, size * count);
        std::string name = line.substr(0, line.find(':'));
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        // For "Content-Length: 42" the name takes 14 characters and the value starts after the
        // colon; strtoll skips the space. A line without a colon is all name, with an empty value.
        const char* value = line.size() > name.size() ? line.c_str() + name.size() + 1 : "";
        if (line.rfind("HTTP/", 0) == 0) {
            t.statusLine = statusLineOf(std::move(line));
            t.encoded = false;  // a new response (after a redirect, or a 100 Continue)
            t.owner->expected_ = -1;
        } else if (name == "content-encoding") {
            // Resetting the size here, and skipping the length once encoded is set, gives -1
            // whichever of the two headers comes first.
            t.encoded = true;
            t.owner->expected_ = -1;
        } else if (name == "content-length" && !t.encoded) {
            char* end = nullptr;
            const long long n = std::strtoll(value, &end, 10);
            if (end != value && n >= 0) t.owner->expected_ = n;
        }
        return size * count;
    }

    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto& t = *static_cast<WebRequest::Transfer*>(user);
        size_t n = size * count;
        // The bytes counted are those after decompression. With a limit of 100 and 90 held, a
        // chunk of 20 is refused whole, while one of 10 still fits.
        if (t.body->size() + n > t.maxBody) {
            t.tooLarge = true;
            return 0;  // ends the transfer with a write error
        }
        t.body->append(data, n);
        t.owner->received_ += n;
        return n;
    }

    // Turns curl's result into the request's final state. It leaves onDone_ to poll().
    static void complete(WebRequest& r, CURLcode code) {
        WebRequest::Transfer& t = *r.transfer_;
        long status = 0;
        t.curl.easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        r.status_ = status;
        std::string detail = t.errorBuffer;
        std::string reason = t.curl.easy_strerror(code);
        auto withDetail = [&](std::string text) {
            // The detail is added when it says more than curl's general text for the code.
            if (!detail.empty() && detail != reason) text += " (" + detail + ")";
            return text;
        };
        std::string error;
        // Tested first, because a body stopped by onBody reaches here as a plain write error.
        if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
            error = "Failed to fetch: the response is larger than " + std::to_string(r.options_.maxBodyBytes) + " bytes";
        else if (code == CURLE_COULDNT_RESOLVE_HOST) error = "Host Not Found: " + (detail.empty() ? reason : detail);
        else if (code == CURLE_COULDNT_CONNECT) error = withDetail("Failed to connect: " + reason);
        else if (code != CURLE_OK) error = withDetail("Failed to fetch: " + reason);
        else if (status >= 400) error = t.statusLine.empty() ? "HTTP " + std::to_string(status) : t.statusLine;
        r.timedOut_ = code == CURLE_OPERATION_TIMEDOUT;
        // A transfer that broke off leaves no usable body; an HTTP error status keeps its body.
        if (code != CURLE_OK || t.tooLarge) r.body_.clear();
        // Must precede finish(), which destroys the Transfer and its easy handle; t is dangling
        // after that.
        t.driver->remove(r);
        r.finish(std::move(error));
    }
};

WebRequest::WebRequest(std::string url, const WebOptions& options) : url_(std::move(url)), options_(options) {}

WebRequest::~WebRequest() {
    if (transfer_ && transfer_->driver) transfer_->driver->remove(*this);
}

// A failure in here finishes the request before start() returns, without passing through poll().
void WebRequest::start() {
    WebDriver& driver = WebDriver::of(Engine::current());
    std::string why;
    const CurlLibrary* curl = CurlLibrary::get(why);
    if (!curl) return finish("Failed to fetch: " + why);
    if (std::string refused = refusedAddress(url_, schemeOf(*curl, url_)); !refused.empty())
        return finish(std::move(refused));

    transfer_ = std::make_unique<Transfer>(*curl);
    Transfer& t = *transfer_;
    t.easy = curl->easy_init();
    if (!t.easy) return finish("Failed to fetch: cannot start a transfer");
    t.body = &body_;
    t.maxBody = options_.maxBodyBytes;
    t.owner = this;

    CURL* e = t.easy;
    curl->easy_setopt(e, CURLOPT_URL, url_.c_str());
    // poll() reads this pointer back to find the request that a finished handle belongs to.
    curl->easy_setopt(e, CURLOPT_PRIVATE, reinterpret_cast<char*>(this));
    curl->easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    // Keeps curl from using signals for its time-outs, which would affect the whole process.
    curl->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl->easy_setopt(e, CURLOPT_MAXREDIRS, options_.maxRedirects);
    curl->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to match the host name.
    curl->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
    if (options_.stallTimeoutSeconds > 0) {
        curl->easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl->easy_setopt(e, CURLOPT_LOW_SPEED_TIME, options_.stallTimeoutSeconds);
    }
    if (options_.totalTimeoutMs > 0) curl->easy_setopt(e, CURLOPT_TIMEOUT_MS, options_.totalTimeoutMs);
    // Stops a body whose announced size is over the limit before it is read; onBody catches the
    // ones with no announced size or that grow when decompressed.
    curl->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options_.maxBodyBytes));
    curl->easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl->easy_setopt(e, CURLOPT_USERAGENT, "ZWQuiz");
    curl->easy_setopt(e, CURLOPT_HEADERFUNCTION, WebDriver::onHeader);
    curl->easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl->easy_setopt(e, CURLOPT_WRITEFUNCTION, WebDriver::onBody);
    curl->easy_setopt(e, CURLOPT_WRITEDATA, &t);

    if (!driver.add(*this)) finish("Failed to fetch: cannot start a transfer");
}

// Destroys the Transfer, so a handle that was added must have been removed from the driver first.
void WebRequest::finish(std::string error) {
    done_ = true;
    error_ = std::move(error);
    transfer_.reset();
}

// Requests that failed inside start() were not added, so they do not count.
std::size_t WebRequest::pendingCount() { return WebDriver::of(Engine::current()).active.size(); }

}  // namespace zw
