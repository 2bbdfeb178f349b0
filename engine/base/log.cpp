/*
 * Formats log lines and hands them to one sink. The printf-style helpers go through vlog to log,
 * which applies the level filter and then calls the sink or writes to stderr. One mutex guards the
 * sink, the level and the once-only keys. It is not recursive and is held during the sink call, so
 * a sink must not log or change log settings itself.
 */
#include "engine/base/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <set>

#include "engine/base/immortal.h"

namespace eng {
namespace {

// Never destroyed: destructors running at exit may still log.
std::mutex& logMutex() {
    static Immortal<std::mutex> m;
    return m.get();
}
LogSink& sinkRef() {
    static Immortal<LogSink> sink;
    return sink.get();
}
LogLevel& levelRef() {
    // A plain enum has no destructor to run at exit, so it needs no Immortal.
    static LogLevel level = LogLevel::Info;
    return level;
}
std::set<std::string>& onceKeys() {
    static Immortal<std::set<std::string>> keys;
    return keys.get();
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warn:
            return "warn";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void vlog(LogLevel level, const char* fmt, va_list args) {
    char buf[1024];
    // Longer text is cut to 1023 bytes; vsnprintf still ends it with a zero.
    std::vsnprintf(buf, sizeof buf, fmt, args);
    log(level, buf);
}

}  // namespace

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    LogSink old = std::move(sinkRef());
    sinkRef() = std::move(sink);
    return old;
}

void setLogLevel(LogLevel level) {
    std::lock_guard<std::mutex> lock(logMutex());
    levelRef() = level;
}

void log(LogLevel level, std::string_view line) {
    std::lock_guard<std::mutex> lock(logMutex());
    if (int(level) < int(levelRef())) return;
    if (sinkRef()) {
        sinkRef()(level, line);
        return;
    }
    // A string_view need not end with a zero, so its length is passed as the precision.
    std::fprintf(stderr, "[engine %s] %.*s\n", levelName(level), int(line.size()), line.data());
}

#define DDZ_ENGINE_LOG_FN(name, level) \
    void name(const char* fmt, ...) {  \
        va_list args;                  \
        va_start(args, fmt);           \
        vlog(level, fmt, args);        \
        va_end(args);                  \
    }
DDZ_ENGINE_LOG_FN(logDebug, LogLevel::Debug)
DDZ_ENGINE_LOG_FN(logInfo, LogLevel::Info)
DDZ_ENGINE_LOG_FN(logWarn, LogLevel::Warn)
DDZ_ENGINE_LOG_FN(logError, LogLevel::Error)
#undef DDZ_ENGINE_LOG_FN

void logWarnOnce(const std::string& key, const char* fmt, ...) {
    {
        // This lock must end with the block: log takes the same mutex again.
        std::lock_guard<std::mutex> lock(logMutex());
        // The key counts as seen even when the level filter then drops the line.
        if (!onceKeys().insert(key).second) return;
    }
    va_list args;
    va_start(args, fmt);
    vlog(LogLevel::Warn, fmt, args);
    va_end(args);
}

void resetLogOnce() {
    std::lock_guard<std::mutex> lock(logMutex());
    onceKeys().clear();
}

}  // namespace eng
