#include "GameHostCallbacks.h"

#include "AudioManager.h"
#include "DialogFactory/LuckFlipDialog.h"
#include "DialogFactory/ToastDialog.h"
#include "HttpData.h"
#include "PersonData.h"
#include "WriteLog.h"
#include "engine/director/director.h"
#include "engine/event/notification.h"
#include "host_calls.h"
#include "host_seams.h"
#include "platform/analytics.h"
#include "platform/jni_names.h"

namespace {

constexpr const char* kRefresh = "refresh_data";

bool knownGoods(int goods) { return goods >= 1 && goods <= 12; }

void postRefresh() { eng::Director::getInstance().getNotificationCenter().postNotification(kRefresh); }

// Delivery, the shop, the refresh and the gold sound: what a paid order and a late delivery
// share. An unknown goods id was not sold by this game: nothing is delivered or shown.
bool deliver(int goods, bool goldSoundAlways) {
    if (!knownGoods(goods)) {
        WriteLog("delivery of goods %d refused: no such goods\n", goods);
        return false;
    }
    const int amount = goods == 10 ? LuckFlipDialog::m_additionalCount : 0;
    PersonData::getInstance()->RequestByGoodsInfo(goods, "", amount, 1);
    hostseam::shopBuySucceed(goods);
    if (goods != 4) postRefresh();
    if (goldSoundAlways || (goods != 4 && goods != 5 && goods != 6))
        AudioManager::getInstance()->goldSound();
    return true;
}

}  // namespace

GameHostCallbacks& GameHostCallbacks::instance() {
    static GameHostCallbacks callbacks;
    return callbacks;
}

void GameHostCallbacks::orderSuccess(int goods) {
    // The reported goods are not matched against the pending order: the host is trusted with
    // what it says was paid.
    if (!knownGoods(goods)) {
        WriteLog("orderSuccess %d: no such goods, nothing delivered\n", goods);
        return;
    }
    platform::analytics::onChargeSuccess(hostcalls::pendingOrderId());
    deliver(goods, false);
    ToastDialog::show(kPaidToast, kToastFontSize);
}

void GameHostCallbacks::wxBudanSuccess(int goods) { deliver(goods, true); }

void GameHostCallbacks::orderFailed() { ToastDialog::show(kFailedToast, kToastFontSize); }

void GameHostCallbacks::exitConfirm() {
    WriteLog("%s\n", platform::jniExportedName("exitConfirm").c_str());
}

void GameHostCallbacks::mmInit() {
    WriteLog("%s\n", platform::jniExportedName("mmInit").c_str());
    PersonData::getInstance()->setPayType(true);
}

void GameHostCallbacks::dxInit() { PersonData::getInstance()->setBuyNewPlayer(true); }

void GameHostCallbacks::stopSound() {
    AudioManager::getInstance()->StopBgSound();
    AudioManager::getInstance()->StopEffect();
}

void GameHostCallbacks::dismissMoreGame() {
    WriteLog("%s\n", platform::jniExportedName("dismissMoreGame").c_str());
    hostseam::showMoreGameButton();
}

void GameHostCallbacks::showUserEdit(const std::string& name, int status) {
    WriteLog("%s\n", platform::jniExportedName("showUserEdit").c_str());
    WriteLog("jstr = %s\n", name.c_str());
    hostseam::setUserInfo(name, status);
}

void GameHostCallbacks::dealParamList(const std::vector<std::int32_t>& s) {
    // A short list cannot be read by position; it changes nothing.
    if (s.size() < kSwitchCount) {
        WriteLog("dealParamList: %zu switches, %zu expected; ignored\n", s.size(), kSwitchCount);
        return;
    }
    HttpData* d = HttpData::getInstance();
    d->setIsReturn(true);
    d->setIsShowKey(s[0] != 0);
    d->setIsShowGold(s[1] != 0);
    d->setIsShowStart(s[2]);
    d->setIsShowIcon(s[3] != 0);
    d->setIsShowEnd(s[4]);
    d->setIsShowBuy(s[5] != 0);
    d->setIsShowRecmd(s[6]);
    d->setIsShowFen(s[7]);
    d->setIsShowJieRi(s[8]);
    d->setIsShowQrnz(s[9]);
    postRefresh();
}
