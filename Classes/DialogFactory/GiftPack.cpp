#include "DialogFactory/GiftPack.h"

#include "AudioManager.h"
#include "DialogFactory/DialogKit.h"
#include "HSpecialButton.h"
#include "HttpData.h"
#include "engine/action/action.h"
#include "engine/sprite/sprite.h"
#include "host_calls.h"

namespace {

// Set while an offer is open and not yet bought from (a buy frees it, as a close does).
bool s_open = false;
eng::NodeRef<Dialog> s_layer;

}  // namespace

namespace giftpack {

eng::Button* addBuyButton(eng::Node* parent, const std::function<void()>& onBuy) {
    const float ui = dialogkit::uiScale();
    eng::Button* buy = parent->add(
        HSpecialButton::create("btn_normal_blun_little.png", "btn_pressed_blun_little.png", "", ui,
                               eng::TextureResType::Frame),
        5, kBuyButton);
    const eng::Size size = buy->getContentSize();
    eng::Sprite* caption =
        dialogkit::sprite(buy, "img_lb_zi_buy.png", eng::Vec2(size.width / 2, size.height / 2),
                          eng::Vec2(0.5f, 0.5f), 1);
    caption->setName("caption");
    buy->addTouchEventListener([caption, onBuy](eng::Widget*, eng::TouchEventType type) {
        switch (type) {
            case eng::TouchEventType::Began:
                caption->setSpriteFrame("img_lb_zi_buy01.png");
                break;
            case eng::TouchEventType::Moved:
                break;
            case eng::TouchEventType::Canceled:
                caption->setSpriteFrame("img_lb_zi_buy.png");
                break;
            case eng::TouchEventType::Ended: {
                caption->setSpriteFrame("img_lb_zi_buy.png");
                AudioManager::getInstance()->btnSound();
                auto run = onBuy;  // the purchase may close the dialog holding this
                if (run) run();
                break;
            }
        }
    });
    return buy;
}

void show(const PackLook& look, Dialog::Callback callback) {
    const int goods = look.goods;
    if (!HttpData::getInstance()->getIsShowBuy()) {
        // No offer shown: straight to the host. Nothing waits in the shared slot, since no
        // dialog of this offer could be closed by the confirmation.
        CallBuyGoods(goods);
        return;
    }
    if (s_open) return;
    Dialog* layer = Dialog::createLayer(kLayerName, 150);
    if (layer == nullptr) return;
    s_open = true;
    s_layer = layer->ref<Dialog>();
    const Dialog* self = layer;
    layer->setOnExit([self] {
        if (s_layer.get() == self || !s_layer) {
            s_open = false;
            s_layer = eng::NodeRef<Dialog>();
        }
    });
    Dialog::setSharedCallback(std::move(callback), layer);
    Dialog::popIn(layer);
    layer->makeModal(nullptr);  // the back key is taken and does nothing

    const eng::Size size = layer->getContentSize();
    const float ui = dialogkit::uiScale();
    eng::Sprite* panel =
        layer->add(eng::Sprite::createWithSpriteFrameName(look.artwork), 1, kPanelName);
    const eng::Size ps = panel->getContentSize();
    panel->setScale(ui);
    panel->setPosition((ps.width / 2 + look.left) * ui + (size.width - 960 * ui) / 2,
                       size.height / 2);

    // The glow behind the panel, large enough to show round its edges.
    eng::Sprite* glow = dialogkit::sprite(layer, "ui_img_ddz_csy_bg.png", panel->getPosition(),
                                          eng::Vec2(0.5f, 0.5f), 0);
    glow->setName("glow");
    glow->setScale(ps.width * 1.25f * ui / glow->getContentSize().width);
    glow->runAction(eng::RepeatForever::create(eng::RotateBy::create(1.5f, 90)));

    eng::Button* buy = addBuyButton(layer, [layer, goods] {
        if (s_layer.get() == layer) s_open = false;
        CallBuyGoods(goods);
    });
    // On the panel's bottom edge: higher up it would cover the artwork's own line of text.
    buy->setPosition(size.width / 2 + look.buyDx * ui,
                     panel->getPositionY() - (ps.height / 2 - 8) * ui);

    eng::Button* close = dialogkit::button(
        panel, look.closeFrame,
        std::string(look.closeFrame).replace(0, std::string("btn_normal").size(), "btn_pressed"),
        [layer] {
            layer->setOpacity(0);
            layer->close();
        },
        true);
    close->setName(kCloseButton);
    close->setPosition(ps.width - 24, ps.height - 24);
    layer->setDefaultNode(close);
}

}  // namespace giftpack
