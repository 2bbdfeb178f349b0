// Placeholder sink until the record store brings the real log (system log + log file).
#include "WriteLog.h"

void WriteLog(const char* /*format*/, ...) {}
