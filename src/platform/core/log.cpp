/*
 * Sends each log line to the sinks of the current context, or straight to stderr when there is
 * none. The sinks print it unless quieted and copy it into every registered capture. Sinks and
 * captures point at each other, and whichever is destroyed first unlinks itself from the other.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "platform/core/engine.h"

namespace zw {
namespace {
const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void toStderr(LogLevel level, std::string_view text) {
    // The length is passed explicitly because a string_view need not end in a null character.
    std::fprintf(stderr, "[%s] %.*s\n", levelName(level), int(text.size()), text.data());
}
}  // namespace

LogSinks::~LogSinks() {
    // A capture may outlive its context; with the pointer cleared, its destructor leaves the freed
    // sinks alone.
    for (LogCapture* c : captures_) c->sinks_ = nullptr;
}

void LogSinks::write(LogLevel level, std::string_view text) {
    // The zw:: is needed: inside the class, toStderr names the flag, which hides the function.
    if (toStderr) zw::toStderr(level, text);
    for (LogCapture* c : captures_) c->entries_.push_back({level, std::string(text)});
}

void setLogToStderr(bool on) {
    // Without a context there is no flag to set, and the call does nothing.
    if (Engine* e = Engine::currentOrNull()) e->log().toStderr = on;
}

void logMessage(LogLevel level, std::string_view text) {
    if (Engine* e = Engine::currentOrNull()) e->log().write(level, text);
    else toStderr(level, text);
}
void logInfo(std::string_view text) { logMessage(LogLevel::Info, text); }
void logWarning(std::string_view text) { logMessage(LogLevel::Warning, text); }
void logError(std::string_view text) { logMessage(LogLevel::Error, text); }

LogCapture::LogCapture() {
    Engine* e = Engine::currentOrNull();
    if (!e) throw std::logic_error("a LogCapture records a context's log: make the Engine (or Harness) first");
    sinks_ = &e->log();
    sinks_->captures_.push_back(this);
}

LogCapture::~LogCapture() {
    if (sinks_) std::erase(sinks_->captures_, this);
}

bool LogCapture::contains(LogLevel level, std::string_view part) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.level == level && e.text.find(part) != std::string::npos; });
}
bool LogCapture::containsExactly(LogLevel level, std::string_view text) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.level == level && e.text == text; });
}
int LogCapture::count(LogLevel level) const {
    return int(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level; }));
}

// Rethrowing is the way to get at the exception's message. A null pointer, or a thrown value not
// derived from std::exception, keeps "unknown error".
void logUncaught(std::string_view where, std::exception_ptr error) {
    std::string what = "unknown error";
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {}
    logError("Error in " + std::string(where) + ": " + what);
}

}  // namespace zw
