#pragma once
// The engine's log: info, warning and error lines, written to the current context's sinks
// (stderr unless quieted, and every live LogCapture). Without a context a line goes to stderr.
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace zw {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

void logInfo(std::string_view text);
void logWarning(std::string_view text);
void logError(std::string_view text);
void logMessage(LogLevel level, std::string_view text);
// Writes an error for an exception that game code let escape (`where` names the step), so
// that the frame goes on.
void logUncaught(std::string_view where, std::exception_ptr error);

// Quiets the current context's stderr output (captures still record); tests and benchmarks use it.
void setLogToStderr(bool on);

class LogCapture;

// Where one context's log lines go.
class LogSinks {
public:
    LogSinks() = default;
    ~LogSinks();
    LogSinks(const LogSinks&) = delete;
    LogSinks& operator=(const LogSinks&) = delete;

    bool toStderr = true;
    void write(LogLevel level, std::string_view text);

private:
    friend class LogCapture;
    std::vector<LogCapture*> captures_;
};

// Records every line logged in the current context while it is alive. Tests read it. Make the
// context (an Engine, or a Harness) first: a capture made without one is refused.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return entries_; }
    bool contains(LogLevel level, std::string_view part) const;
    bool containsExactly(LogLevel level, std::string_view text) const;
    int count(LogLevel level) const;
    void clear() { entries_.clear(); }

private:
    friend class LogSinks;
    LogSinks* sinks_ = nullptr;
    std::vector<LogEntry> entries_;
};

}  // namespace zw
