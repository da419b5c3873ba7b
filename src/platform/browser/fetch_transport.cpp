// The web fetch of the browser build, on the browser's fetch(). The browser runs the transfer
// on its own; each frame a hook (platform/core/frame_hooks.h) asks it which requests have ended
// and completes them on the main loop, so a request still completes exactly once, in a frame.
//
// What the browser tells a page, and so the error texts here:
//   an HTTP error status  "HTTP/1.1 404 Not Found": the version from the resource timing entry
//                         when the browser shares it (HTTP/1.1 otherwise), the reason phrase
//                         the server sent, or the usual one (HTTP/2 sends none)
//   a transport failure   "Failed to fetch: " and the browser's own text (Chromium: "Failed to
//                         fetch"). An unknown host, a refused connection, a TLS failure and a
//                         server on another site that sends no CORS headers all look the same.
//   no answer in time     "Failed to fetch: no answer within N s" (connect time-out, or a body
//                         that stalls for the stall time-out)
//   over the time limit   "Failed to fetch: not complete within N s" (the whole request)
//   a body over the limit "Failed to fetch: the response is larger than N bytes"
#include <emscripten.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/web/web_transport.h"

// clang-format off
EM_JS(int, zw_fetch_start, (const char* url, double maxBytes, double connectMs, double stallMs, double totalMs), {
    const link = Module.zwFetch || (Module.zwFetch = { next: 1, requests: new Map() });
    const id = link.next++;
    const r = { done: false, status: 0, statusLine: "", error: "", body: null, controller: new AbortController(),
                received: 0, expected: -1, timedOut: false };
    link.requests.set(id, r);
    const address = UTF8ToString(url);
    let timer = 0;
    let why = "";
    const arm = (ms) => {
        clearTimeout(timer);
        if (ms > 0) timer = setTimeout(() => { why = "no answer within " + Math.round(ms / 1000) + " s"; r.timedOut = true; r.controller.abort(); }, ms);
    };
    const limit = totalMs > 0 ? setTimeout(() => { why = "not complete within " + Math.round(totalMs / 1000) + " s"; r.timedOut = true; r.controller.abort(); }, totalMs) : 0;
    const end = (error) => { clearTimeout(timer); clearTimeout(limit); r.error = error; r.done = true; };
    arm(connectMs);
    (async () => {
        let response;
        try {
            response = await fetch(address, { signal: r.controller.signal, redirect: "follow", cache: "no-cache" });
        } catch (e) {
            return end("Failed to fetch: " + (why || e.message || String(e)));
        }
        r.status = response.status;
        if (response.status >= 400) {
            let version = "HTTP/1.1";
            const timing = performance.getEntriesByName(response.url || address).pop();
            const hop = timing && timing.nextHopProtocol;
            if (hop === "h2") version = "HTTP/2";
            else if (hop === "h3") version = "HTTP/3";
            else if (hop && hop.startsWith("http/")) version = hop.toUpperCase();
            r.statusLine = version + " " + response.status + (response.statusText ? " " + response.statusText : "");
        }
        // The announced size, unless the body comes compressed (the browser hands over the
        // decoded bytes) or the header is not shared with the page.
        const length = Number(response.headers.get("content-length"));
        if (response.headers.get("content-length") !== null && !response.headers.get("content-encoding") &&
            Number.isFinite(length) && length >= 0)
            r.expected = length;
        const chunks = [];
        let size = 0;
        try {
            const reader = response.body.getReader();
            for (;;) {
                arm(stallMs);
                const { done, value } = await reader.read();
                if (done) break;
                size += value.length;
                r.received = size;
                if (size > maxBytes) {
                    r.controller.abort();
                    return end("Failed to fetch: the response is larger than " + maxBytes + " bytes");
                }
                chunks.push(value);
            }
        } catch (e) {
            return end("Failed to fetch: " + (why || e.message || String(e)));
        }
        const body = new Uint8Array(size);
        let at = 0;
        for (const c of chunks) { body.set(c, at); at += c.length; }
        r.body = body;
        end("");
    })();
    return id;
});

// 0 while the transfer runs, 1 once it has ended.
EM_JS(int, zw_fetch_done, (int id), { return Module.zwFetch.requests.get(id).done ? 1 : 0; });
EM_JS(int, zw_fetch_status, (int id), { return Module.zwFetch.requests.get(id).status; });
// The body bytes received so far (which 0), the announced size or -1 (1), or whether the request
// ran out of time (2).
EM_JS(double, zw_fetch_progress, (int id, int which), {
    const r = Module.zwFetch.requests.get(id);
    return which === 0 ? r.received : which === 1 ? r.expected : (r.timedOut ? 1 : 0);
});
EM_JS(int, zw_fetch_text_size, (int id, int which), {
    const r = Module.zwFetch.requests.get(id);
    if (which === 0) return r.body ? r.body.length : 0;
    return lengthBytesUTF8(which === 1 ? r.statusLine : r.error);
});
// Copies the body (which 0), the status line (1) or the error (2) into `out`.
EM_JS(void, zw_fetch_text, (int id, int which, char* out, int size), {
    const r = Module.zwFetch.requests.get(id);
    if (which === 0) { if (r.body) HEAPU8.set(r.body, out); return; }
    stringToUTF8(which === 1 ? r.statusLine : r.error, out, size + 1);
});
// Forgets a request, and stops it if it still runs.
EM_JS(void, zw_fetch_drop, (int id), {
    const r = Module.zwFetch.requests.get(id);
    if (!r) return;
    if (!r.done) r.controller.abort();
    Module.zwFetch.requests.delete(id);
});
// clang-format on

namespace zw {

namespace {

std::string fetchText(int id, int which) {
    std::string s(std::size_t(zw_fetch_text_size(id, which)), '\0');
    if (!s.empty()) zw_fetch_text(id, which, s.data(), int(s.size()));
    return s;
}

// Returns the scheme of an absolute address in lower case, or empty if `url` has none.
std::string schemeOf(const std::string& url) {
    std::string scheme;
    for (char c : url) {
        if (c == ':') break;
        bool ok = std::isalpha(static_cast<unsigned char>(c)) ||
                  (!scheme.empty() && (std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'));
        if (!ok) return {};
        scheme += char(std::tolower(static_cast<unsigned char>(c)));
    }
    if (scheme.size() == url.size()) return {};
    return scheme;
}

}  // namespace

struct WebDriver;

struct WebRequest::Transfer {
    int id = 0;
    WebDriver* driver = nullptr;  // while the context's driver waits on it
    ~Transfer() {
        if (id) zw_fetch_drop(id);
    }
};

// Completes one context's ended transfers once per frame, through a frame hook that exists only
// while something is pending. It is context state: it ends with its context, and a request that
// outlives it is left unfinished.
struct WebDriver {
    std::vector<WebRequest*> pending;
    FrameHooks& hooks = Engine::current().frameHooks();
    int hookId = 0;

    static WebDriver& of(Engine& engine) { return engine.state<WebDriver>(); }

    ~WebDriver() {
        for (WebRequest* r : pending) r->transfer_->driver = nullptr;
        if (hookId) hooks.remove(hookId);
    }

    void add(WebRequest& r) {
        r.transfer_->driver = this;
        pending.push_back(&r);
        if (!hookId) hookId = hooks.add([this] { poll(); });
    }

    void remove(WebRequest& r) {
        if (!r.transfer_ || r.transfer_->driver != this) return;
        r.transfer_->driver = nullptr;
        std::erase(pending, &r);
        if (pending.empty() && hookId) {
            hooks.remove(hookId);
            hookId = 0;
        }
    }

    void poll() {
        std::vector<WebRequest*> ended;
        for (WebRequest* r : pending) {
            const int id = r->transfer_->id;
            r->received_ = std::size_t(zw_fetch_progress(id, 0));
            r->expected_ = (long long)(zw_fetch_progress(id, 1));
            if (zw_fetch_done(id)) ended.push_back(r);
        }
        // Settle every result before any callback runs: a callback may drop or start requests.
        std::vector<std::weak_ptr<WebRequest>> settled;
        for (WebRequest* r : ended) {
            settled.push_back(r->weak_from_this());
            complete(*r);
        }
        for (auto& weak : settled)
            if (auto request = weak.lock(); request && request->onDone_) std::exchange(request->onDone_, {})(*request);
    }

    static void complete(WebRequest& r) {
        int id = r.transfer_->id;
        r.status_ = zw_fetch_status(id);
        r.timedOut_ = zw_fetch_progress(id, 2) != 0;
        std::string error = fetchText(id, 2);
        if (error.empty()) {
            r.body_ = fetchText(id, 0);
            if (r.status_ >= 400) error = statusLineOf(fetchText(id, 1));  // adds a reason phrase none came with
        }
        r.transfer_->driver->remove(r);
        r.finish(std::move(error));
    }
};

WebRequest::WebRequest(std::string url, const WebOptions& options) : url_(std::move(url)), options_(options) {}

WebRequest::~WebRequest() {
    if (transfer_ && transfer_->driver) transfer_->driver->remove(*this);
}

void WebRequest::start() {
    if (std::string refused = refusedAddress(url_, schemeOf(url_)); !refused.empty()) return finish(std::move(refused));
    transfer_ = std::make_unique<Transfer>();
    transfer_->id = zw_fetch_start(url_.c_str(), double(options_.maxBodyBytes), double(options_.connectTimeoutMs),
                                   options_.stallTimeoutSeconds > 0 ? options_.stallTimeoutSeconds * 1000.0 : 0.0,
                                   double(options_.totalTimeoutMs));
    WebDriver::of(Engine::current()).add(*this);
}

void WebRequest::finish(std::string error) {
    done_ = true;
    error_ = std::move(error);
    transfer_.reset();
}

std::size_t WebRequest::pendingCount() { return WebDriver::of(Engine::current()).pending.size(); }

}  // namespace zw
