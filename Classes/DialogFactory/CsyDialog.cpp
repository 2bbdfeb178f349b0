/*
 * Shows the coins gathered so far with a countdown and lets the player collect them. Show builds
 * the layer and stores its changing parts in the static pointers; changeTime then feeds in the
 * countdown from outside, and collect runs on a tap. Amounts and readiness are read from
 * PersonData each time, so no copy is kept here. The static pointers are valid only while the
 * layer lives, and its exit handler clears them.
 */
#include "DialogFactory/CsyDialog.h"

#include "AudioManager.h"
#include "DialogFactory/DialogKit.h"
#include "DialogFactory/ToastDialog.h"
#include "PersonData.h"
#include "YInternationWords.h"
#include "engine/action/action.h"
#include "engine/director/director.h"
#include "engine/event/notification.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/widget.h"

// These point into the open layer and do not own anything; they are null when no dialog is shown,
// so users test them first.
eng::Label* CsyDialog::coinLb = nullptr;
eng::Button* CsyDialog::lqBtn = nullptr;
eng::Label* CsyDialog::minLb = nullptr;

namespace {

eng::NodeRef<Dialog> s_layer;

std::string coinText() {
    // The colon is the character right after '9', so in a character map that starts at '0' it
    // selects glyph 10, next to the digits.
    return ":  " + std::to_string(PersonData::getInstance()->getCanGetGold(0));
}

// Changes look, touch and caption together, so that a dim button can never be pressed. The caption
// is looked up by name and skipped if it has not been added yet.
void setCollectable(bool ready) {
    if (CsyDialog::lqBtn == nullptr) return;
    CsyDialog::lqBtn->setBright(ready);
    CsyDialog::lqBtn->setTouchEnabled(ready);
    if (auto* caption = dynamic_cast<eng::Sprite*>(CsyDialog::lqBtn->getChildByName("caption")))
        caption->setSpriteFrame(ready ? "img_rw_zi_lq.png" : "img_rw_zi_lq_hui.png");
}

// The layer closes first, so the callback runs after the close request and can open another
// dialog.
void closeCsy(const Dialog::Callback& callback) {
    if (Dialog* d = s_layer.get()) d->close();
    if (callback) callback(nullptr);
}

void collect() {
    PersonData* person = PersonData::getInstance();
    if (person->getFortuneTime() != 0) return;  // not ready (the button should be dim)
    // The argument 1 collects the coins, while coinText passes 0 just to read the amount.
    person->getCanGetGold(1);
    AudioManager::getInstance()->goldSound();
    eng::Director::getInstance().getNotificationCenter().postNotification("refresh_data");
    // Dims the button until changeTime reports a refill, so a second tap cannot collect again.
    setCollectable(false);
    // The time is read afresh because collecting changes it; -1 now means nothing more will come.
    // This path closes the layer directly, so the callback given to Show does not run.
    if (person->getFortuneTime() == -1) {
        ToastDialog::show(YInternationWords::getTips("getGoldFinish"), 20);
        if (Dialog* d = s_layer.get()) d->close();
        return;
    }
    if (CsyDialog::coinLb != nullptr) CsyDialog::coinLb->setString(coinText());
}

}  // namespace

eng::Vec2 CsyDialog::middlePos(float x, float y) {
    Dialog* layer = s_layer.get();
    return Dialog::middlePos(layer ? layer->getChildByName(kPanelName) : nullptr, kLeft, kTop, x,
                             y);
}

void CsyDialog::addFigure(eng::Sprite* panel) {
    const float y = panel->getContentSize().height / 2;
    eng::Sprite* glow = dialogkit::sprite(panel, "ui_img_ddz_csy_bg.png", eng::Vec2(130, y),
                                          eng::Vec2(0.5f, 0.5f), 0, 2.4f);
    glow->setName("glow");
    // A quarter turn every 1.5 s, repeated without end, makes one full turn in 6 s.
    glow->runAction(eng::RepeatForever::create(eng::RotateBy::create(1.5f, 90)));
    dialogkit::sprite(panel, "ui_img_ddz_csy_bg01.png", eng::Vec2(130, y), eng::Vec2(0.5f, 0.5f),
                      1);
}

void CsyDialog::Show(Dialog::Callback callback) {
    Dialog* layer = Dialog::createLayer(kLayerName, 150);
    if (layer == nullptr) return;
    // The old dialog is closed only after the new layer was created, so a failed creation leaves
    // it open.
    if (Dialog* old = s_layer.get()) old->close();  // one at a time: the statics point into it
    s_layer = layer->ref<Dialog>();
    const Dialog* self = layer;
    layer->setOnExit([self] {
        // A replaced dialog may leave after its successor has been stored in s_layer; clearing
        // then would wipe the new dialog's pointers. The self pointer is only compared, never
        // followed.
        if (s_layer.get() != self && s_layer) return;
        coinLb = nullptr;
        lqBtn = nullptr;
        minLb = nullptr;
        s_layer = eng::NodeRef<Dialog>();
    });
    Dialog::popIn(layer);
    layer->makeModal([callback] { closeCsy(callback); });

    const eng::Size size = layer->getContentSize();
    const float ui = dialogkit::uiScale();
    eng::Sprite* panel = layer->add(
        eng::Sprite::createWithSpriteFrameName("ui_img_ddz_csy_bg02.png"), 0, kPanelName);
    panel->setPosition(size.width / 2, size.height / 2);
    panel->setScale(ui);
    const eng::Size ps = panel->getContentSize();
    auto at = [panel](float x, float y) { return Dialog::middlePos(panel, kLeft, kTop, x, y); };

    CsyDialog::addFigure(panel);

    PersonData* person = PersonData::getInstance();
    dialogkit::sprite(panel, "ui_img_ddz_csy_zi_lv.png", at(470, 223), eng::Vec2(0.5f, 0.5f), 1);
    dialogkit::charMap(panel, "img_ddz_nb_time.png", 23, 30, '0',
                       std::to_string(person->getFortuneGod()), at(521, 223), eng::Vec2(0, 0.5f), 1)
        ->setName("level");
    dialogkit::sprite(panel, "ui_img_ddz_csy_bg03.png", at(560, 322), eng::Vec2(0.5f, 0.5f), 1);
    dialogkit::sprite(panel, "ui_img_ddz_csy_bg04.png", at(560, 272), eng::Vec2(0.5f, 0.5f), 2);
    dialogkit::sprite(panel, "img_jinbi.png", at(436, 340), eng::Vec2(0.5f, 0.5f), 2);
    coinLb = dialogkit::charMap(panel, "img_beishu_nub.png", 55, 94, '0', coinText(), at(456, 340),
                                eng::Vec2(0, 0.5f), 2, 0.5f);
    coinLb->setName("coin");
    // The zeros are a placeholder until the first changeTime call brings the real countdown.
    minLb = dialogkit::charMap(panel, "img_sc_zi_nub.png", 21, 29, '0', "00:00", at(560, 272),
                               eng::Vec2(0.5f, 0.5f), 3);
    minLb->setName("countdown");

    lqBtn = dialogkit::button(panel, "btn_normal_blun_little.png", "btn_pressed_blun_little.png",
                              collect);
    lqBtn->loadTextureDisabled("btn_normal_hui_little.png");
    lqBtn->setName("collectbtn");
    lqBtn->setPosition(at(560, 436));
    lqBtn->setLocalZOrder(3);
    const eng::Size bs = lqBtn->getContentSize();
    dialogkit::sprite(lqBtn, "img_rw_zi_lq_hui.png", eng::Vec2(bs.width / 2, bs.height / 2),
                      eng::Vec2(0.5f, 0.5f), 1)
        ->setName("caption");
    // Has to follow the creation of the caption, which it switches along with the button.
    setCollectable(person->getFortuneTime() == 0);

    eng::Button* close = dialogkit::button(
        panel, "btn_normal_x.png", "btn_pressed_x.png", [callback] { closeCsy(callback); }, true);
    close->setName(kCloseButton);
    close->setPosition(ps.width - 24, ps.height - 24);
    layer->setDefaultNode(close);
}

// Can be called with no dialog open and then does nothing. A refill of 0 changes only the
// countdown; 1 or more also rewrites the amount and lights the button.
void CsyDialog::changeTime(const std::string& text, int refill) {
    if (!s_layer || minLb == nullptr) return;
    minLb->setString(text);
    if (refill >= 1) {
        if (coinLb != nullptr) coinLb->setString(coinText());
        setCollectable(true);
    }
}
