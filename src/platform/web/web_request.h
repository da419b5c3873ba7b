#pragma once
// Asynchronous fetch of a text document by web address.
//
//   auto req = zw::WebRequest::get(url);
//   ... each frame: if (req->isDone()) use req->error() (empty on success) and req->text().
//
// Transfers run on the main loop: while any request of a context is pending, a frame hook
// (platform/core/frame_hooks.h) advances them without blocking, so no thread of ours is
// involved. A request completes exactly once. Dropping the last handle of a pending request
// cancels it; a request still pending when its context ends never completes.
//
// Only http and https are fetched, also across redirects; certificates are verified.
// Error texts, which callers may look into:
//   an HTTP error status   the status line, e.g. "HTTP/1.1 404 Not Found" (the body that came
//                          with it is still in text())
//   an unknown host        "Host Not Found: ..."
//   anything else          "Failed to connect: <reason>" or "Failed to fetch: <reason>"
//                          (another scheme, a body over the size limit, a time-out or the
//                          time limit, TLS, ...)
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace zw {

struct WebOptions {
    std::size_t maxBodyBytes = std::size_t(16) << 20;  // a larger body ends in an error
    long connectTimeoutMs = 10000;
    // A transfer slower than 1 byte per second for this long is given up (0: never).
    long stallTimeoutSeconds = 60;
    // The whole request, from start to the last byte, is given up after this long (0: never).
    long totalTimeoutMs = 0;
    long maxRedirects = 10;
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    using DoneCallback = std::function<void(const WebRequest&)>;

    // Starts fetching `url`. An address that is not http or https fails at once.
    static std::shared_ptr<WebRequest> get(const std::string& url, const WebOptions& options = {});

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return url_; }
    bool isDone() const { return done_; }
    // Empty on success.
    const std::string& error() const { return error_; }
    // The body received, also with an HTTP error status; empty until done and after a transfer
    // that broke off (a transport failure or a body over the limit).
    const std::string& text() const { return done_ ? body_ : empty_; }
    // The final HTTP status code, 0 if no response came.
    long statusCode() const { return status_; }

    // Progress, also while the transfer runs: the body bytes received so far, and the body's
    // size as the server announced it, or -1 when it announced none that can be trusted (none at
    // all, or a compressed body, whose announced size is not the size that arrives).
    std::size_t bytesReceived() const { return received_; }
    long long expectedBytes() const { return expected_; }
    // True when the request ended for lack of time: no answer in time, a transfer that stalled,
    // or the whole request over its time limit.
    bool timedOut() const { return timedOut_; }

    // Called once when the request completes; at once if it already has.
    void onDone(DoneCallback callback);

    // Requests still in flight in the current context.
    static std::size_t pendingCount();

private:
    struct Transfer;
    friend struct WebDriver;
    WebRequest(std::string url, const WebOptions& options);
    void start();
    void finish(std::string error);

    std::string url_;
    WebOptions options_;
    std::unique_ptr<Transfer> transfer_;
    bool done_ = false;
    std::string error_;
    std::string body_;
    std::string empty_;
    long status_ = 0;
    std::size_t received_ = 0;
    long long expected_ = -1;
    bool timedOut_ = false;
    DoneCallback onDone_;
};

}  // namespace zw
