/*
 * Logs each action the game asks of the host as an analytics event and then, for purchases, the
 * exit question and toasts, calls the handler the game has set. The handlers live in
 * function-local statics, so every DesktopHost object shares them and they stay set when the
 * installed host is replaced. The user name comes from the environment, then from the password
 * database.
 */
#include "platform/desktop_host.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/analytics.h"
#include "platform/utf8_text.h"

#ifndef DDZ_GAME_VERSION
#define DDZ_GAME_VERSION "1.0.0"
#endif

namespace platform {

std::string desktopUserName() {
    const char* name = std::getenv("USER");
    if (name == nullptr || *name == '\0') {
        // getpwuid_r keeps this safe should a host callback ever ask from another thread.
        struct passwd pw {};
        struct passwd* found = nullptr;
        char buffer[1024];
        // A missing entry can still return 0 and shows only as a null found, so both are tested.
        // An entry too big for buffer returns an error and ends in the fallback name. pw_name
        // points into buffer, so it has to become a string before this returns.
        if (getpwuid_r(getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found != nullptr)
            return hostTextToUtf8(found->pw_name);
        return "player";
    }
    return hostTextToUtf8(name);
}

std::string DesktopHost::getPhoneName() { return desktopUserName(); }

std::string DesktopHost::getVersionName() { return DDZ_GAME_VERSION; }

void DesktopHost::startVibrator(int ms) { analytics::logEvent("vibrate", std::to_string(ms)); }
void DesktopHost::stopVibrator() { analytics::logEvent("vibrate_stop", ""); }

void DesktopHost::buyGoods(int goodsId) {
    analytics::logEvent("buy_goods", std::to_string(goodsId));
    // Calling an empty std::function throws, hence the test.
    if (purchaseHandler()) purchaseHandler()(goodsId);
}

void DesktopHost::callPhone() { analytics::logEvent("call_phone", ""); }
void DesktopHost::showExitDialog() {
    analytics::logEvent("exit_dialog", "");
    if (exitHandler()) exitHandler()();
}
void DesktopHost::showMoreGame() { analytics::logEvent("more_game", ""); }
void DesktopHost::showMoreGameDialog() { analytics::logEvent("more_game_dialog", ""); }
void DesktopHost::showToast(const std::string& text) {
    analytics::logEvent("toast", text);
    if (toastHandler()) toastHandler()(text);
}
void DesktopHost::showSetUserInfo(const std::string& name) {
    analytics::logEvent("edit_user", name);
}

void DesktopHost::setPurchaseHandler(PurchaseHandler handler) {
    purchaseHandler() = std::move(handler);
}

void DesktopHost::setExitHandler(ExitHandler handler) { exitHandler() = std::move(handler); }

void DesktopHost::setToastHandler(ToastHandler handler) { toastHandler() = std::move(handler); }

// Returned by reference so that the setter assigns the very object buyGoods() calls.
DesktopHost::PurchaseHandler& DesktopHost::purchaseHandler() {
    static PurchaseHandler handler;
    return handler;
}

DesktopHost::ExitHandler& DesktopHost::exitHandler() {
    static ExitHandler handler;
    return handler;
}

DesktopHost::ToastHandler& DesktopHost::toastHandler() {
    static ToastHandler handler;
    return handler;
}

}  // namespace platform
