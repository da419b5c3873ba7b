/*
 * Runs web requests against a small HTTP server on this machine and checks what each one reports
 * at its end: body, error text, status, byte counts and time-out flag. A request moves on only
 * while frame hooks run, so the tests drive those themselves, through pump() or a loop of their
 * own, where a game would do it frame by frame. The fixture's engine holds the transfers and must
 * live as long as the requests. Results and callbacks are checked on the test's own thread, after
 * or during those hook calls.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "platform/core/engine.h"
#include "platform/web/web_request.h"
#include "support/local_http_server.h"

using namespace std::chrono_literals;

namespace {

using testsupport::closedPort;
using testsupport::response;
using TestServer = testsupport::LocalHttpServer;

// Drives the frame hooks, as the main loop would, until the request is done (at most 5 s).
bool pump(const zw::WebRequest& request) {
    // The deadline turns a request that never ends into a false return, which callers assert on,
    // instead of a test that hangs.
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!request.isDone() && std::chrono::steady_clock::now() < deadline) {
        zw::runFrameHooks();
        std::this_thread::sleep_for(1ms);
    }
    return request.isDone();
}

class WebFetch : public ::testing::Test {
protected:
    // The framework builds a new fixture for each test, so pendingCount() starts without the
    // requests of an earlier one.
    zw::Engine context;  // the transfers and their frame hook are its state
    void SetUp() override {
        // The local server must be reached directly, whatever the machine's proxy settings.
        for (const char* v : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            unsetenv(v);
        testsupport::quickNameLookups();
    }
};

// The body holds bytes outside ASCII, so comparing text() with it also shows that they arrive
// unchanged.
const std::string kList = "<quiz><record><Question>\xe5\x9c\x93?</Question></record></quiz>";

}  // namespace

TEST_F(WebFetch, OutcomesOfALocalServer) {
    // The sizes sit around the 1024-byte limit set below: exactly on it, one byte past it, and
    // well past it.
    const std::string big(3000, 'x'), limit(1024, 'x'), over(1025, 'x');
    // The false passed to response() leaves the body's length unannounced, so an oversized body
    // can be noticed only while it arrives.
    TestServer server({
        {"/bad-request", response("HTTP/1.1 400 Bad Request", "what list?")},
        {"/limit-declared", response("HTTP/1.1 200 OK", limit)},
        {"/limit-streamed", response("HTTP/1.1 200 OK", limit, false)},
        {"/over-declared", response("HTTP/1.1 200 OK", over)},
        {"/over-streamed", response("HTTP/1.1 200 OK", over, false)},
        {"/list.xml", response("HTTP/1.1 200 OK", kList)},
        {"/missing.xml", response("HTTP/1.1 404 Not Found", "<p>no such list</p>")},
        {"/oven", response("HTTP/1.1 500 Oven On Fire", "smoke")},
        {"/moved", response("HTTP/1.1 302 Found", "", true, "Location: /list.xml\r\n")},
        {"/to-file", response("HTTP/1.1 302 Found", "", true, "Location: file:///etc/hostname\r\n")},
        {"/big-declared", response("HTTP/1.1 200 OK", big)},
        {"/big-streamed", response("HTTP/1.1 200 OK", big, false)},
    });
    struct Case {
        std::string path;
        std::string error;  // expected part of the error text; empty: success
        std::string text;   // expected body (a transport failure hands over none)
        long status;
    };
    // A redirect is followed to its target, so /moved ends with the list and 200. One that leads
    // to a file: address is refused, and the status stays that of the redirect, 302. HTTP errors
    // still hand over the server's page, while a refused body leaves text() empty although the
    // status reads 200.
    const std::vector<Case> cases = {
        {"/list.xml", "", kList, 200},
        {"/moved", "", kList, 200},
        {"/missing.xml", "HTTP/1.1 404 Not Found", "<p>no such list</p>", 404},
        {"/oven", "HTTP/1.1 500 Oven On Fire", "smoke", 500},
        {"/bad-request", "HTTP/1.1 400 Bad Request", "what list?", 400},
        // A body of exactly the limit comes whole; one byte more is refused, told in advance or not.
        {"/limit-declared", "", limit, 200},
        {"/limit-streamed", "", limit, 200},
        {"/over-declared", "Failed", "", 200},
        {"/over-streamed", "Failed", "", 200},
        {"/to-file", "Failed", "", 302},
        {"/big-declared", "Failed", "", 200},
        {"/big-streamed", "Failed", "", 200},
    };
    zw::WebOptions options;
    options.maxBodyBytes = 1024;
    for (const Case& c : cases) {
        auto req = zw::WebRequest::get(server.url(c.path), options);
        ASSERT_TRUE(pump(*req)) << c.path;
        if (c.error.empty()) {
            EXPECT_EQ(req->error(), "") << c.path;
        } else {
            // Only a part of the message is compared, so its remaining wording may change; the
            // whole message is printed on failure.
            EXPECT_NE(req->error().find(c.error), std::string::npos) << c.path << ": " << req->error();
        }
        EXPECT_EQ(req->text(), c.text) << c.path;
        EXPECT_EQ(req->statusCode(), c.status) << c.path;
    }
    EXPECT_EQ(zw::WebRequest::pendingCount(), 0u);
}

TEST_F(WebFetch, CompletesExactlyOnceAndSeveralRunSideBySide) {
    TestServer server({{"/a", response("HTTP/1.1 200 OK", "first")}, {"/b", response("HTTP/1.1 200 OK", "second")}});
    auto a = zw::WebRequest::get(server.url("/a"));
    auto b = zw::WebRequest::get(server.url("/b"));
    // No hook has run yet, so neither a result nor a callback can have come, and the callbacks
    // below are attached in time.
    EXPECT_FALSE(a->isDone());
    EXPECT_EQ(a->text(), "");
    int calledA = 0, calledB = 0;
    a->onDone([&](const zw::WebRequest& r) {
        ++calledA;
        EXPECT_EQ(&r, a.get());
    });
    b->onDone([&](const zw::WebRequest&) { ++calledB; });
    // The hooks advance both transfers, so b moves on while a is awaited and may be done before
    // its own pump() starts.
    ASSERT_TRUE(pump(*a));
    ASSERT_TRUE(pump(*b));
    // Twenty more rounds give a wrongly repeated callback the chance to show in the counts.
    for (int i = 0; i < 20; ++i) zw::runFrameHooks();
    EXPECT_EQ(calledA, 1);
    EXPECT_EQ(calledB, 1);
    EXPECT_EQ(a->text(), "first");
    EXPECT_EQ(b->text(), "second");
    int late = 0;
    a->onDone([&](const zw::WebRequest&) { ++late; });  // attached after completion: runs at once
    EXPECT_EQ(late, 1);
}

TEST_F(WebFetch, TransportFailuresNameTheirCause) {
    struct Case {
        std::string url;
        std::string error;
    };
    // The first address has no listener on its port; the second uses .invalid, a top-level name
    // reserved never to resolve, so no real host can answer.
    const std::vector<Case> cases = {
        {"http://127.0.0.1:" + std::to_string(closedPort()) + "/list.xml", "Failed to connect: "},
        {"http://zw-quiz-list.invalid/list.xml", "Host Not Found"},
    };
    for (const Case& c : cases) {
        auto req = zw::WebRequest::get(c.url);
        int calls = 0;
        req->onDone([&](const zw::WebRequest&) { ++calls; });
        ASSERT_TRUE(pump(*req)) << c.url;
        EXPECT_NE(req->error().find(c.error), std::string::npos) << c.url << ": " << req->error();
        EXPECT_EQ(req->text(), "");
        EXPECT_FALSE(req->timedOut());
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(WebFetch, OtherSchemesFailAtOnce) {
    for (const std::string url : {"file:///etc/hostname", "ftp://127.0.0.1/list.xml", "gopher://x/", "no address", ""}) {
        auto req = zw::WebRequest::get(url);
        // There is no pump() here: the request must be done as soon as get() returns, before any
        // hook runs.
        EXPECT_TRUE(req->isDone()) << url;
        EXPECT_NE(req->error().find("Failed"), std::string::npos) << url << ": " << req->error();
        EXPECT_EQ(req->text(), "");
        int calls = 0;
        req->onDone([&](const zw::WebRequest&) { ++calls; });
        // The callback already ran on being attached; this round would reveal a second call.
        zw::runFrameHooks();
        EXPECT_EQ(calls, 1) << url;
    }
    EXPECT_EQ(zw::WebRequest::pendingCount(), 0u);
}

TEST_F(WebFetch, DroppingAPendingRequestCancelsIt) {
    TestServer server({{"/slow", std::string(TestServer::kHang)}});
    auto req = zw::WebRequest::get(server.url("/slow"));
    // Waits up to 50 × 2 ms for the server to take the request, so that the drop below hits a
    // transfer under way.
    for (int i = 0; i < 50 && server.served() == 0; ++i) {
        zw::runFrameHooks();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_FALSE(req->isDone());
    EXPECT_EQ(zw::WebRequest::pendingCount(), 1u);
    req.reset();
    // Checked before the next hook call: letting go of the handle must itself remove the transfer.
    EXPECT_EQ(zw::WebRequest::pendingCount(), 0u);
    zw::runFrameHooks();  // nothing left to advance, nothing to crash on
}

TEST_F(WebFetch, ProgressCountsTheBodyAgainstTheAnnouncedSizeAndATimeOutIsSaid) {
    const std::string body = "<quiz></quiz>";
    TestServer server({{"/whole.xml", response("HTTP/1.1 200 OK", body)},
                       {"/unsized.xml", response("HTTP/1.1 200 OK", body, false)},
                       {"/slow.xml", TestServer::trickle(response("HTTP/1.1 200 OK", body))}});
    auto whole = zw::WebRequest::get(server.url("/whole.xml"));
    auto unsized = zw::WebRequest::get(server.url("/unsized.xml"));
    ASSERT_TRUE(pump(*whole) && pump(*unsized));
    EXPECT_EQ(whole->bytesReceived(), body.size());
    EXPECT_EQ(whole->expectedBytes(), (long long)(body.size()));
    EXPECT_EQ(unsized->bytesReceived(), body.size());
    // Without an announced size the expected count is -1, which keeps it apart from an announced
    // empty body.
    EXPECT_EQ(unsized->expectedBytes(), -1);
    EXPECT_FALSE(whole->timedOut());

    // A byte a second, given up after 2.5 s: the count grows while it runs, and the end says why.
    zw::WebOptions options;
    // The body has 13 bytes, so at one a second it cannot be complete after 2.5 s; a few bytes
    // will have been counted by then.
    options.totalTimeoutMs = 2500;
    auto slow = zw::WebRequest::get(server.url("/slow.xml"), options);
    std::size_t seen = 0;
    long long announced = 0;
    // The 8 s leave room for the 2.5 s time-out. The loop replaces pump() because the counters
    // have to be read while the request runs.
    auto deadline = std::chrono::steady_clock::now() + 8s;
    while (!slow->isDone() && std::chrono::steady_clock::now() < deadline) {
        zw::runFrameHooks();
        // Read after the hooks, so the last sample comes from the round that ended the request:
        // the counts must outlive the time-out.
        seen = slow->bytesReceived();
        announced = slow->expectedBytes();
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(slow->isDone());
    EXPECT_GE(seen, 1u);
    EXPECT_LT(seen, body.size());
    EXPECT_EQ(announced, (long long)(body.size()));
    EXPECT_TRUE(slow->timedOut());
    EXPECT_NE(slow->error().find("Failed to fetch"), std::string::npos) << slow->error();
}
