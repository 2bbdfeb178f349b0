#pragma once
// The host on a desktop: battery always 100, the user's login name as the device name, no older
// installation. Purchases, the exit question and toasts go to handlers the game sets (its own
// dialogs); every call also leaves a line in the analytics event log, which is all vibration
// and the other pop-ups do.

#include <functional>
#include <string>

#include "platform/host_app.h"

namespace platform {

class DesktopHost : public HostApp {
public:
    using PurchaseHandler = std::function<void(int goodsId)>;
    using ExitHandler = std::function<void()>;
    using ToastHandler = std::function<void(const std::string& text)>;

    std::string getPhoneName() override;
    std::string getOldVerInfo() override { return std::string(); }
    std::string getChannelId() override { return "desktop"; }
    std::string getVersionName() override;
    std::string getPowerPercent() override { return "100"; }
    void startVibrator(int ms) override;
    void stopVibrator() override;
    void buyGoods(int goodsId) override;
    void callPhone() override;
    void showExitDialog() override;
    void showMoreGame() override;
    void showMoreGameDialog() override;
    void showToast(const std::string& text) override;
    void showSetUserInfo(const std::string& name) override;

    // The game's purchase confirmation; without one a purchase is only logged.
    static void setPurchaseHandler(PurchaseHandler handler);
    // The game's question before it ends, and its toast; without them these are only logged.
    static void setExitHandler(ExitHandler handler);
    static void setToastHandler(ToastHandler handler);

private:
    static PurchaseHandler& purchaseHandler();
    static ExitHandler& exitHandler();
    static ToastHandler& toastHandler();
};

// The login name of the desktop user ("player" when the system gives none).
std::string desktopUserName();

}  // namespace platform
