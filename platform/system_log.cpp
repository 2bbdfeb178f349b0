/*
 * Switches Android's log library to stderr at verbose priority for lines logged afterwards.
 */
#include "platform/system_log.h"

#include <android/log.h>

namespace platform {

void initDesktopSystemLog() {
    __android_log_set_logger(__android_log_stderr_logger);
    __android_log_set_minimum_priority(ANDROID_LOG_VERBOSE);
}

}  // namespace platform
