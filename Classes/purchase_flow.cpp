#include "purchase_flow.h"

#include <string>

#include "AudioManager.h"
#include "DialogFactory/Dialog.h"
#include "DialogFactory/DialogKit.h"
#include "DialogFactory/LuckFlipDialog.h"
#include "DialogFactory/ShopDialog.h"
#include "DialogFactory/ToastDialog.h"
#include "GameHostCallbacks.h"
#include "PersonData.h"
#include "WriteLog.h"
#include "YInternationWords.h"
#include "engine/director/director.h"
#include "engine/event/notification.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "host_calls.h"
#include "platform/analytics.h"
#include "platform/desktop_host.h"

namespace {

bool known(int goods) { return goods >= 1 && goods <= 12; }

// The serial of the last purchase a success settled.
unsigned long long& settledSerial() {
    static unsigned long long serial = 0;
    return serial;
}

void deliver(int goods, bool goldSoundAlways) {
    const int amount = goods == 10 ? LuckFlipDialog::m_additionalCount : 0;
    PersonData::getInstance()->RequestByGoodsInfo(goods, "", amount, 1);
    ShopDialog::buySucceed(goods);
    if (goods != 4) {
        eng::Director::getInstance().getNotificationCenter().postNotification("refresh_data");
    }
    const bool propOnly = goods == 4 || goods == 5 || goods == 6;
    if (goldSoundAlways || !propOnly) AudioManager::getInstance()->goldSound();
}

// The price each goods is sold at, as the dialogs show it.
const char* priceText(int goods) {
    static const char* const kPrices[13] = {"",    "6",  "20", "30", "6",  "15", "5",
                                            "0.1", "25", "20", "20", "10", "10"};
    return known(goods) ? kPrices[goods] : "";
}

eng::NodeRef<Dialog> s_confirm;

void closeConfirm() {
    if (Dialog* d = s_confirm.get()) d->close();
    s_confirm = eng::NodeRef<Dialog>();
}

void showConfirm(int goods) {
    closeConfirm();  // one purchase at a time: a new one replaces an unanswered one
    // Not open-once and not in the shared slot: the dialog that asked keeps its callback.
    Dialog* layer = Dialog::createLayer(purchase::kConfirmLayer, 125, nullptr, 900);
    if (layer == nullptr) return;
    s_confirm = layer->ref<Dialog>();
    Dialog::popIn(layer);
    layer->makeModal([] {
        closeConfirm();
        platform::analytics::logEvent("buy_cancelled", "back");
    });
    const eng::Size size = layer->getContentSize();
    eng::Sprite* panel = layer->add(eng::Sprite::createWithSpriteFrameName("img_ddz_fhtk_bg.png"),
                                    0, purchase::kConfirmPanel);
    panel->setPosition(size.width / 2, size.height / 2);
    panel->setScale(dialogkit::uiScale());
    const eng::Size ps = panel->getContentSize();

    const std::string text = YInternationWords::getShopExplain(goods) + "\n" + priceText(goods) +
                             YInternationWords::chineseWord("rmbyuan");
    auto message =
        eng::Label::createWithSystemFont(text, "", 28, eng::Size(ps.width - 120, 150),
                                         eng::TextHAlign::Center, eng::TextVAlign::Center);
    message->setColor(eng::Color3B(128, 78, 53));
    panel->add(std::move(message), 1, "message")->setPosition(ps.width / 2, ps.height / 2 + 40);

    eng::Button* buy =
        Dialog::addCaptionButton(panel, "btn_normal_huang_little.png",
                                 "btn_pressed_huang_little.png", "img_zi_buy.png", [goods] {
                                     closeConfirm();
                                     purchase::orderSucceeded(goods);
                                 });
    buy->setName(purchase::kConfirmButton);
    buy->setPosition(ps.width / 2 + 110, 70);
    eng::Button* cancel = Dialog::addCaptionButton(
        panel, "btn_normal_blun_little.png", "btn_pressed_blun_little.png", "img_ddz_zi_qx.png",
        [goods] {
            closeConfirm();
            platform::analytics::logEvent("buy_cancelled", std::to_string(goods));
        },
        true);
    cancel->setName(purchase::kCancelButton);
    cancel->setPosition(ps.width / 2 - 110, 70);
    layer->setDefaultNode(cancel);  // an unattended player never pays
}

}  // namespace

namespace purchase {

bool orderSucceeded(int goods) {
    if (!known(goods)) {
        WriteLog("purchase: success for unknown goods %d ignored\n", goods);
        return false;
    }
    // A success settles the one pending purchase; told again of a purchase it already
    // settled, it delivers nothing more. With no purchase asked in this run (paid before the
    // game was ready, or across a restart) the host's word is taken, so nothing paid is lost.
    const unsigned long long serial = hostcalls::pendingSerial();
    if (serial != 0 && serial == settledSerial()) {
        WriteLog("purchase: success for goods %d without an open order ignored\n", goods);
        return false;
    }
    settledSerial() = serial;
    platform::analytics::onChargeSuccess(hostcalls::pendingOrderId());
    deliver(goods, false);
    ToastDialog::show(GameHostCallbacks::kPaidToast, GameHostCallbacks::kToastFontSize);
    return true;
}

bool lateDelivery(int goods) {
    if (!known(goods)) {
        WriteLog("purchase: late delivery of unknown goods %d ignored\n", goods);
        return false;
    }
    deliver(goods, true);
    return true;
}

void orderFailed() {
    ToastDialog::show(GameHostCallbacks::kFailedToast, GameHostCallbacks::kToastFontSize);
}

void useDesktopConfirmation() { platform::DesktopHost::setPurchaseHandler(showConfirm); }

}  // namespace purchase
