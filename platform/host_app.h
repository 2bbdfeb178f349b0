#pragma once
// The host application as the game sees it: payments, the device's name, battery and vibrator,
// version and channel, pop-ups. One process-wide host is installed at start-up (the desktop host
// by default); tests install their own. Calls are made on the game thread only. Text answers are
// plain UTF-8; an answer the host cannot give is an empty text.

#include <memory>
#include <string>

namespace platform {

class HostApp {
public:
    virtual ~HostApp() = default;

    virtual std::string getPhoneName() = 0;     // the device's name
    virtual std::string getOldVerInfo() = 0;    // hex record of an older installation, or ""
    virtual std::string getChannelId() = 0;     // distribution channel id
    virtual std::string getVersionName() = 0;   // application version text
    virtual std::string getPowerPercent() = 0;  // battery level as decimal percent text
    virtual void startVibrator(int ms) = 0;     // vibrate for ms milliseconds
    virtual void stopVibrator() = 0;
    virtual void buyGoods(int goodsId) = 0;  // start a purchase; the outcome comes back later
    virtual void callPhone() = 0;
    virtual void showExitDialog() = 0;
    virtual void showMoreGame() = 0;
    virtual void showMoreGameDialog() = 0;
    virtual void showToast(const std::string& text) = 0;
    virtual void showSetUserInfo(const std::string& name) = 0;
};

// The installed host; the desktop host when none was installed.
HostApp& host();
// Replaces the installed host (null restores the desktop host) and returns the previous one.
std::unique_ptr<HostApp> setHost(std::unique_ptr<HostApp> next);

}  // namespace platform
