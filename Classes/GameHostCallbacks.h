#pragma once
// What the game does with each of the host's callbacks: deliveries of paid goods, the
// payment-failure toast, the switch list, pop-up results and sound. Installed at start-up
// (platform::hostcb::gameStarted), which hands every callback to the game thread first.

#include "platform/host_callbacks.h"

class GameHostCallbacks : public platform::HostCallbacks {
public:
    void orderSuccess(int goods) override;
    void wxBudanSuccess(int goods) override;
    void orderFailed() override;
    void exitConfirm() override;
    void mmInit() override;
    void dxInit() override;
    void stopSound() override;
    void dismissMoreGame() override;
    void showUserEdit(const std::string& name, int status) override;
    void dealParamList(const std::vector<std::int32_t>& switches) override;

    // The one instance the start-up installs.
    static GameHostCallbacks& instance();

    static constexpr const char* kPaidToast = "购买成功，道具已发放！";
    static constexpr const char* kFailedToast = "购买失败, 请重试！";
    static constexpr int kToastFontSize = 20;
    static constexpr std::size_t kSwitchCount = 10;
};
