/*
 * Keeps the installed host in a function-local static and creates a DesktopHost on first use if
 * there is none.
 */
#include "platform/host_app.h"

#include "platform/desktop_host.h"

namespace platform {
namespace {

std::unique_ptr<HostApp>& slot() {
    static std::unique_ptr<HostApp> installed;
    return installed;
}

}  // namespace

HostApp& host() {
    auto& s = slot();
    if (!s) s = std::make_unique<DesktopHost>();
    return *s;
}

std::unique_ptr<HostApp> setHost(std::unique_ptr<HostApp> next) {
    auto& s = slot();
    std::unique_ptr<HostApp> previous = std::move(s);
    s = next ? std::move(next) : std::make_unique<DesktopHost>();
    // May be null. References taken from host() earlier die with this object.
    return previous;
}

}  // namespace platform
