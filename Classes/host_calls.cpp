/*
 * Forwards the game's requests to the platform host and keeps two pieces of state: the last
 * version text and the latest purchase. CallBuyGoods fills the purchase record, asks the host to
 * sell, then reports the same order id through PersonData. The hostcalls getters read that record
 * back. There is a single record, so a new purchase replaces the one before.
 */
#include "host_calls.h"

#include <cstdio>
#include <ctime>

#include "Clock.h"
#include "PersonData.h"
#include "WriteLog.h"
#include "platform/analytics.h"
#include "platform/host_app.h"

namespace {

// Nothing here clears the record after a purchase, so a non-zero goods value does not mean that a
// payment is still open.
struct Pending {
    int goods = 0;
    std::string orderId;
    unsigned long long serial = 0;
};

Pending& pending() {
    static Pending p;
    return p;
}

}  // namespace

std::string CallGetPhoneName() {
    WriteLog("getInstance");
    return platform::host().getPhoneName();
}

std::string CallGetOldVerInfo() {
    WriteLog("getInstance");
    return platform::host().getOldVerInfo();
}

std::string CallGetChannelID() { return platform::host().getChannelId(); }

std::string CallGetVersion() {
    static std::string cached = "1.0.0";
    std::string answer = platform::host().getVersionName();
    if (!answer.empty()) cached = std::move(answer);
    return cached;
}

std::string CallGetPowerPercent() {
    WriteLog("getInstance");
    return platform::host().getPowerPercent();
}

void CallStartVibrator(int ms) { platform::host().startVibrator(ms); }

void CallStopVibrator() { platform::host().stopVibrator(); }
void CallExitGame() { platform::host().showExitDialog(); }
void CallMoreGame() { platform::host().showMoreGame(); }
void CallMoreGameDialog() { platform::host().showMoreGameDialog(); }

void CallBuyGoods(int goods) {
    WriteLog("CallBuyGoods %d", goods);
    Pending& p = pending();
    // The record is complete before buyGoods is called, so a host that answers during that call
    // already finds this purchase's values.
    p.goods = goods;
    ++p.serial;
    p.orderId = hostcalls::makeOrderId(platform::analytics::getDeviceId(), MyGetCurrentTime());
    platform::host().buyGoods(goods);
    PersonData::getInstance()->RequestByGoodsInfo(goods, p.orderId, 0, 0);
}

namespace hostcalls {

int pendingGoods() { return pending().goods; }

// Refers to the live record: the text changes with the next CallBuyGoods, so copy it to keep it.
const std::string& pendingOrderId() { return pending().orderId; }

unsigned long long pendingSerial() { return pending().serial; }

std::string makeOrderId(const std::string& deviceId, long long seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    // 14 digits for every four-digit year; kept at 14 characters like the host's 15-byte buffer.
    char stamp[64];
    // tm_year counts from 1900 and tm_mon from 0; 5 March 2024, 14:07:09 becomes "20240305140709".
    std::snprintf(stamp, sizeof stamp, "%d%.2d%.2d%.2d%.2d%.2d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return deviceId + std::string(stamp).substr(0, 14);
}

}  // namespace hostcalls
