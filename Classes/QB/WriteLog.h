#pragma once
// The one log function of the match engine and the record store: formats a line (at most
// 1023 characters; formats carry their own line ends) and writes it to the system log
// (priority debug, tag "DDZ") and to the log file "/ddzlogfile.log" in the log folder.

#if defined(__GNUC__)
#define DDZ_PRINTF_LIKE(f, a) __attribute__((format(printf, f, a)))
#else
#define DDZ_PRINTF_LIKE(f, a)
#endif

#include <atomic>

// True while no line can reach anyone: no system log takes it and there is no file to write.
extern std::atomic<bool> g_writeLogIdle;
void WriteLogLine(const char* format, ...) DDZ_PRINTF_LIKE(1, 2);
// The log call. While nobody reads the log it costs one load: the match engine logs hundreds
// of lines a hand, and a variadic call alone is a measurable part of a computer's move.
#define WriteLog(...) \
    (g_writeLogIdle.load(std::memory_order_relaxed) ? (void)0 : WriteLogLine(__VA_ARGS__))

// Whether WriteLog would keep a line now (a system log that takes it, or a log file open or
// still to be opened). Callers that assemble long dumps ask first and skip the work when
// nobody reads them; single lines need not ask.
bool WriteLogWanted();

// The folder of the log file. The phone build defaults to its shared-storage folder; the
// desktop has no log file until a folder is set. Setting another folder (or null for none)
// closes the current file; the next line starts the new one (emptied first).
void SetWriteLogFolder(const char* folder);
// The folder in use ("" for none).
const char* GetWriteLogFolder();
// Sends the system-log side to stderr (true) or to a quiet sink (false). The desktop is quiet
// unless the environment sets DDZ_LOG_STDERR=1; the phone always writes the system log.
void SetWriteLogToStderr(bool on);
// Pushes buffered lines to the file (the record store calls it at every save point).
void FlushWriteLog();
// Flushes and closes the file; the next line opens it anew (emptied first).
void CloseWriteLog();
