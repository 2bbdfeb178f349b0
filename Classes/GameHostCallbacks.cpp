/*
 * Receives the host's callbacks and passes each one on to the part of the game that owns the
 * matter. Payment results go to the purchase flow, pay settings to PersonData, sound to
 * AudioManager, and pop-up results to the host seams. The switch list is the one callback with
 * logic of its own: it is checked, copied into HttpData and then announced with a notification, so
 * open screens can redraw. The class keeps no state, so one static instance is enough.
 */
#include "GameHostCallbacks.h"

#include "AudioManager.h"
#include "HttpData.h"
#include "PersonData.h"
#include "WriteLog.h"
#include "engine/director/director.h"
#include "engine/event/notification.h"
#include "host_seams.h"
#include "platform/jni_names.h"
#include "purchase_flow.h"

namespace {

constexpr const char* kRefresh = "refresh_data";

// GameScene observes this same name and redraws the player's gold when it arrives.
void postRefresh() {
    eng::Director::getInstance().getNotificationCenter().postNotification(kRefresh);
}

}  // namespace

GameHostCallbacks& GameHostCallbacks::instance() {
    static GameHostCallbacks callbacks;
    return callbacks;
}

// Payments go through the purchase flow: each paid order is delivered once, unknown goods
// are refused, and the dialog that asked is told.
void GameHostCallbacks::orderSuccess(int goods) { purchase::orderSucceeded(goods); }

void GameHostCallbacks::wxBudanSuccess(int goods) { purchase::lateDelivery(goods); }

void GameHostCallbacks::orderFailed() { purchase::orderFailed(); }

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
    // Position alone gives a switch its meaning. Entries 0, 1, 3 and 5 are reduced to on or off,
    // while the others keep their number. A list longer than ten is accepted and its tail ignored.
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
    // Posted after the last setter, so an observer that reads HttpData finds the whole new list.
    postRefresh();
}
