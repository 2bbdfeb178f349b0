#pragma once
// The host on a desktop: battery always 100, the user's login name as the device name, no older
// installation, purchases handed to a handler the game sets (it confirms them in a dialog).
// Vibration and pop-ups only leave a line in the analytics event log.

#include <functional>
#include <string>

#include "platform/host_app.h"

namespace platform {

class DesktopHost : public HostApp {
public:
    using PurchaseHandler = std::function<void(int goodsId)>;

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

private:
    static PurchaseHandler& purchaseHandler();
};

// The login name of the desktop user ("player" when the system gives none).
std::string desktopUserName();

}  // namespace platform
