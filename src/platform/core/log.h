#pragma once
// The engine's log: info, warning and error lines to stderr, and to every live LogCapture.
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

// Quiets stderr output (the capture still records); tests and benchmarks use it.
void setLogToStderr(bool on);

// Records every log line written while it is alive. Tests read it.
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
    friend void logMessage(LogLevel, std::string_view);
    std::vector<LogEntry> entries_;
};

}  // namespace zw
