#pragma once
// A tiny HTTP server on 127.0.0.1 for tests that fetch over the real network stack.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cerrno>
#include <chrono>
#include <map>
#include <string>
#include <thread>

namespace testsupport {

using namespace std::chrono_literals;

// A whole HTTP response: status line, headers, body.
inline std::string response(const std::string& statusLine, const std::string& body, bool withLength = true,
                            const std::string& extraHeaders = "") {
    std::string r = statusLine + "\r\nContent-Type: text/xml; charset=utf-8\r\nConnection: close\r\n" + extraHeaders;
    if (withLength) r += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return r + "\r\n" + body;
}

// A tiny HTTP server on 127.0.0.1 with an ephemeral port, answering one connection at a time
// from a table of canned responses by path. It stops when destroyed, after a bounded number of
// connections, or after a minute, whichever comes first.
class LocalHttpServer {
public:
    static constexpr const char* kHang = "hang";  // accept, never answer, wait for the client to go

    // A reply whose headers go at once and whose body then comes one byte per second.
    static std::string trickle(const std::string& reply) { return kTrickle + reply; }
    // A reply whose headers go at once and whose body never comes (until the client goes).
    static std::string stallAfterHeaders(const std::string& reply) { return kStall + reply; }

    explicit LocalHttpServer(std::map<std::string, std::string> routes) : routes_(std::move(routes)) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(fd_, 8);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    ~LocalHttpServer() {
        stop_ = true;
        thread_.join();
        close(fd_);
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int served() const { return served_; }
    // Connections that the client closed while this server was still waiting on it.
    int clientsGone() const { return clientsGone_; }

private:
    void run() {
        auto deadline = std::chrono::steady_clock::now() + 60s;  // a safety net: the destructor stops it
        while (!stop_ && served_ < 32 && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            int client = accept(fd_, nullptr, nullptr);
            if (client < 0) continue;
            serve(client);
            close(client);
            ++served_;
        }
    }

    void serve(int client) {
        std::string request;
        char buf[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            pollfd p{client, POLLIN, 0};
            if (poll(&p, 1, 2000) <= 0) return;
            ssize_t n = recv(client, buf, sizeof buf, 0);
            if (n <= 0) return;
            request.append(buf, size_t(n));
        }
        size_t start = request.find(' ') + 1;
        std::string path = request.substr(start, request.find(' ', start) - start);
        auto it = routes_.find(path);
        std::string reply = it != routes_.end() ? it->second : response("HTTP/1.1 404 Not Found", "");
        if (reply == kHang) {
            waitForClientToGo(client, 3000);
            return;
        }
        const bool trickling = reply.rfind(kTrickle, 0) == 0, stalling = reply.rfind(kStall, 0) == 0;
        if (trickling || stalling) {
            reply.erase(0, std::string(trickling ? kTrickle : kStall).size());
            size_t body = reply.find("\r\n\r\n") + 4;
            if (!sendAll(client, reply.substr(0, body))) return;
            for (size_t at = body; trickling && at < reply.size(); ++at)
                if (!waitForClientToGo(client, 1000) || !sendAll(client, reply.substr(at, 1))) return;
            waitForClientToGo(client, 3000);
            return;
        }
        if (sendAll(client, reply)) shutdown(client, SHUT_WR);
    }

    // Sends in pieces as the client takes them, so that a client that stops reading (a test that
    // ended before its fetch did) cannot hold the server, and its destructor, for ever.
    bool sendAll(int client, const std::string& bytes) {
        for (size_t sent = 0; sent < bytes.size();) {
            if (stop_) return false;
            pollfd p{client, POLLOUT, 0};
            if (poll(&p, 1, 10) <= 0) continue;
            ssize_t n = send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
            if (n <= 0) return false;
            sent += size_t(n);
        }
        return true;
    }

    // Waits up to `ms` for the client to close the connection (or for the server to stop). True
    // when the time passed with the client still there.
    bool waitForClientToGo(int client, int ms) {
        char buf[256];
        for (int waited = 0; waited < ms && !stop_; waited += 10) {
            pollfd p{client, POLLIN, 0};
            if (poll(&p, 1, 10) > 0 && recv(client, buf, sizeof buf, 0) <= 0) {
                ++clientsGone_;
                return false;
            }
        }
        return !stop_;
    }

    static constexpr const char* kTrickle = "\x01trickle\x01";
    static constexpr const char* kStall = "\x01stall\x01";

    std::map<std::string, std::string> routes_;
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> served_{0};
    std::atomic<int> clientsGone_{0};
};

// For a test that looks up a name no one has: the system's resolver asks again after one
// second, twice at most, so that a query its name server drops ends in "not found" within
// seconds, well within a transfer's connection limit, instead of after two five-second waits.
inline void quickNameLookups() { setenv("RES_OPTIONS", "timeout:1 attempts:2", 1); }

// A port on 127.0.0.1 that nobody listens on: any free one, or `wanted` when it is free (0 when
// it is not). The port stays bound, without listening, until the test program ends: a
// connection to it is refused, and no server of another test running meanwhile can take it.
inline int closedPort(int wanted = 0) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(uint16_t(wanted));
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return 0;
    }
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    return ntohs(addr.sin_port);  // fd is left open on purpose
}

}  // namespace testsupport
