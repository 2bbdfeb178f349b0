/*
 * Builds a modal tip with two buttons and decides whether the player may go on. Confirming closes
 * the tip first; then the gold check either lets the caller's callback run or shows a toast and
 * drops the callback. Cancelling shares the close step but may also replace the scene. The static
 * layer reference is how these functions reach the open tip.
 */
#include "DialogFactory/EndTipDialog.h"

#include "DialogFactory/DialogKit.h"
#include "DialogFactory/GiftOffer.h"
#include "DialogFactory/ToastDialog.h"
#include "HttpData.h"
#include "MainScene.h"
#include "PersonData.h"
#include "YInternationWords.h"
#include "engine/director/director.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"

namespace {

bool s_open = false;
eng::NodeRef<Dialog> s_layer;

void closeLayer() {
    if (Dialog* layer = s_layer.get()) layer->close();
}

// Serves the cancel button and the back key alike; with no running scene it only closes.
void cancel() {
    closeLayer();
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    // From the table (no lobby under the tip) the way back is the lobby's level list.
    if (scene != nullptr && scene->getChildByName(MainScene::kLayerName) == nullptr)
        dialogkit::goToLobby(3);
}

}  // namespace

eng::Vec2 EndTipDialog::middlePos(float x, float y) {
    Dialog* layer = s_layer.get();
    return Dialog::middlePos(layer ? layer->getChildByName(kPanelName) : nullptr, kLeft, kTop, x,
                             y);
}

// The flag alone is not enough: the reference must still reach a layer.
bool EndTipDialog::isOpen() { return s_open && s_layer; }

int EndTipDialog::notEnoughGold() {
    // Despite the name, 1 means enough: exactly 500 passes, while 499 goes on to the toast and
    // returns 0.
    if (PersonData::getInstance()->getGoldCount() >= kEntryGold) return 1;
    // The pack depends on this switch; the toast follows either way.
    if (HttpData::getInstance()->getIsShowGold()) showGoldShortageGift();
    ToastDialog::show(YInternationWords::getTips("jbbz"), 20);
    return 0;
}

void EndTipDialog::Show(Dialog::Callback callback) {
    Dialog* layer = Dialog::createLayer(kLayerName, 125, &s_open);
    if (layer == nullptr) return;
    s_layer = layer->ref<Dialog>();
    Dialog::popIn(layer);
    layer->makeModal(cancel);

    const eng::Size size = layer->getContentSize();
    const float ui = dialogkit::uiScale();
    eng::Sprite* panel =
        layer->add(eng::Sprite::createWithSpriteFrameName("img_ddz_fhtk_bg.png"), 0, kPanelName);
    panel->setPosition(size.width / 2 + 40 / ui, size.height / 2);
    panel->setScale(ui);
    auto at = [panel](float x, float y) { return Dialog::middlePos(panel, kLeft, kTop, x, y); };
    const float panelHeight = panel->getContentSize().height;

    auto text = eng::Label::createWithSystemFont(YInternationWords::chineseWord("cjts1"), "", 20,
                                                 eng::Size(512, 152), eng::TextHAlign::Center,
                                                 eng::TextVAlign::Center);
    text->setColor(eng::Color3B(128, 78, 53));
    eng::Label* message = panel->add(std::move(text), 0, "message");
    // The position is the text's centre, so the left edge sits 80 inside the panel: 512 / 2 + 80 =
    // 336.
    message->setPosition(message->getContentSize().width / 2 + 80, panelHeight - 125);

    eng::Button* no =
        Dialog::addCaptionButton(panel, "btn_normal_blun_little.png", "btn_pressed_blun_little.png",
                                 "img_zi_bxy.png", cancel, true);
    no->setName(kCancelButton);
    no->setAnchorPoint(eng::Vec2(0, 1));
    no->setPosition(at(274, 371));
    eng::Button* yes =
        Dialog::addCaptionButton(panel, "btn_normal_huang_little.png",
                                 "btn_pressed_huang_little.png", "img_zi_tzx.png", [callback] {
                                     // Closes directly instead of through cancel, which could send
                                     // the player to the lobby just as the level is to start. The
                                     // gold check runs even when the callback is empty.
                                     closeLayer();
                                     if (notEnoughGold() == 1 && callback) callback(nullptr);
                                 });
    yes->setName(kConfirmButton);
    yes->setAnchorPoint(eng::Vec2(0, 1));
    yes->setPosition(at(539, 371));
    layer->setDefaultNode(yes);

    dialogkit::sprite(panel, "btn_normal_lzc_dzp.png", at(56, 164), eng::Vec2(0, 1), 0, 1.2f);
}
