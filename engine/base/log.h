#pragma once
// Engine log: levelled lines through one replaceable sink (tests capture it; the default
// writes to stderr). Safe to call from any thread; the sink is called under a lock.

#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3 };

using LogSink = std::function<void(LogLevel, std::string_view line)>;

// Replaces the sink; an empty function restores the stderr sink. Returns the previous sink.
LogSink setLogSink(LogSink sink);
// Lines below this level are dropped (default Info).
void setLogLevel(LogLevel level);
// Writes one line (no trailing newline needed).
void log(LogLevel level, std::string_view line);
// printf-style helpers.
void logDebug(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logInfo(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logWarn(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Logs a warning only the first time `key` is seen (missing pictures, fonts, sounds).
void logWarnOnce(const std::string& key, const char* fmt, ...)
    __attribute__((format(printf, 2, 3)));
// Forgets the keys of logWarnOnce (tests).
void resetLogOnce();

}  // namespace eng
