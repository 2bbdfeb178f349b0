#pragma once
// The phone's system log on the desktop: lines go to stderr and debug lines are kept (the
// library's default drops them).

namespace platform {

void initDesktopSystemLog();

}  // namespace platform
