#pragma once
// The one log function of the match engine and the record store: formats a line (at most
// 1023 characters; formats carry their own line ends) and writes it to the system log
// (priority debug, tag "DDZ") and to the log file.

#if defined(__GNUC__)
#define DDZ_PRINTF_LIKE(f, a) __attribute__((format(printf, f, a)))
#else
#define DDZ_PRINTF_LIKE(f, a)
#endif

void WriteLog(const char* format, ...) DDZ_PRINTF_LIKE(1, 2);
