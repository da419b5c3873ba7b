#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>

namespace zw {
namespace {
bool g_toStderr = true;
std::vector<LogCapture*>& captures() {
    static std::vector<LogCapture*> list;
    return list;
}
const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

void setLogToStderr(bool on) { g_toStderr = on; }

void logMessage(LogLevel level, std::string_view text) {
    if (g_toStderr) std::fprintf(stderr, "[%s] %.*s\n", levelName(level), int(text.size()), text.data());
    for (LogCapture* c : captures()) c->entries_.push_back({level, std::string(text)});
}
void logInfo(std::string_view text) { logMessage(LogLevel::Info, text); }
void logWarning(std::string_view text) { logMessage(LogLevel::Warning, text); }
void logError(std::string_view text) { logMessage(LogLevel::Error, text); }

LogCapture::LogCapture() { captures().push_back(this); }
LogCapture::~LogCapture() { std::erase(captures(), this); }

bool LogCapture::contains(LogLevel level, std::string_view part) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.level == level && e.text.find(part) != std::string::npos;
    });
}
bool LogCapture::containsExactly(LogLevel level, std::string_view text) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.level == level && e.text == text; });
}
int LogCapture::count(LogLevel level) const {
    return int(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level; }));
}

void logUncaught(std::string_view where, std::exception_ptr error) {
    std::string what = "unknown error";
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    logError("Error in " + std::string(where) + ": " + what);
}

}  // namespace zw
