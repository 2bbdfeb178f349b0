/*
 * Builds a modal panel with a message and one or two buttons, where the type decides the buttons,
 * their captions and what confirm does. The button and back handlers hold a reference to the layer
 * and look it up when they run, so a handler that finds the dialog gone does nothing to it. Every
 * type other than 1 and 2 behaves as the yes/no question.
 */
#include "DialogFactory/TipsDialog.h"

#include "PersonData.h"
#include "YInternationWords.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "host_calls.h"

namespace {

constexpr eng::Color3B kTextColor(128, 78, 53);

}  // namespace

void TipsDialog::Show(const std::string& text, int fontSize, Dialog::Callback callback, int type) {
    Dialog* layer = Dialog::createLayer(kLayerName, 125);
    if (layer == nullptr) return;
    // The callback is copied, not moved, because the confirm handler below captures it as well.
    Dialog::setSharedCallback(callback, layer);
    Dialog::popIn(layer);
    eng::NodeRef<Dialog> self = layer->ref<Dialog>();
    layer->makeModal([self] {
        if (Dialog* d = self.get()) d->close();
    });

    const eng::Size size = layer->getContentSize();
    const float ui = PersonData::getInstance()->getUIScale();
    eng::Sprite* panel =
        layer->add(eng::Sprite::createWithSpriteFrameName("img_ddz_fhtk_bg.png"), 0, kPanelName);
    panel->setPosition(size.width / 2 + 48, size.height / 2);
    panel->setScale(ui);
    auto at = [panel](float x, float y) { return Dialog::middlePos(panel, kLeft, kTop, x, y); };

    auto onConfirm = [self, type, callback] {
        // Buying leaves before the layer is looked up, so neither close() nor the callback is
        // reached from here.
        if (type == 2) {
            CallBuyGoods(4);
            return;
        }
        // If the layer is already gone the callback is not run either, so a further press cannot
        // answer the question twice.
        Dialog* d = self.get();
        if (d == nullptr) return;
        d->close();
        if (callback) callback(nullptr);
    };
    eng::Button* confirm = Dialog::addCaptionButton(
        panel, "btn_normal_huang_little.png", "btn_pressed_huang_little.png",
        type == 2 ? "img_zi_buy.png" : "img_ddz_zi_qd.png", onConfirm);
    confirm->setName("confirm");
    confirm->setAnchorPoint(eng::Vec2(0, 1));
    confirm->setPosition(at(539, 371));

    if (type == 1) {
        // A single button sits near the middle of the two-button places, 274 and 539.
        confirm->setPosition(at(410, 371));
    } else {
        eng::Button* cancel = Dialog::addCaptionButton(
            panel, "btn_normal_blun_little.png", "btn_pressed_blun_little.png", "img_ddz_zi_qx.png",
            [self] {
                if (Dialog* d = self.get()) {
                    d->setOpacity(0);
                    d->close();
                }
            },
            true);
        cancel->setName("cancel");
        cancel->setAnchorPoint(eng::Vec2(0, 1));
        cancel->setPosition(at(274, 371));
        if (type == 2) {
            confirm->getChildByName("caption")->setScale(0.8f);
            cancel->getChildByName("caption")->setScale(0.8f);
        }
    }

    eng::Sprite* decoration =
        panel->add(eng::Sprite::createWithSpriteFrameName("btn_normal_lzc_dzp.png"));
    decoration->setScale(1.2f);
    decoration->setAnchorPoint(eng::Vec2(0, 1));
    decoration->setPosition(at(56, 164));

    const float panelHeight = panel->getContentSize().height;
    auto message = eng::Label::createWithSystemFont(text, "", static_cast<float>(fontSize),
                                                    eng::Size(512, 152), eng::TextHAlign::Center,
                                                    eng::TextVAlign::Center);
    message->setColor(kTextColor);
    eng::Label* msg = panel->add(std::move(message), 0, "message");
    // The box is 512 points wide whatever the text, so the centre lies at 512 / 2 + 80 = 336; the
    // price below is centred on the same x.
    msg->setPosition(msg->getContentSize().width / 2 + 80, panelHeight - 125);

    if (type == 2) {
        // The same price stands on the shop's card for goods 4; a change must be made in both
        // places.
        auto price = eng::Label::createWithSystemFont("6", "", 42);
        price->setColor(kTextColor);
        eng::Label* six = panel->add(std::move(price), 0, "price");
        six->setPosition(msg->getPositionX(),
                         msg->getPositionY() - six->getContentSize().height - 35);
        auto unit = eng::Label::createWithSystemFont(YInternationWords::chineseWord("rmbyuan"), "",
                                                     static_cast<float>(fontSize));
        unit->setColor(kTextColor);
        unit->setAnchorPoint(eng::Vec2(0, 0.5f));
        eng::Label* yuan = panel->add(std::move(unit), 0, "unit");
        // The unit is anchored at its left edge, so it starts 12 points after the digit and would
        // move along with a wider price.
        yuan->setPosition(six->getPositionX() + six->getContentSize().width / 2 + 12,
                          six->getPositionY());
    }
}
