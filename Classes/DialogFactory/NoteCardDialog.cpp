/*
 * Builds a modal purchase offer and wires its ways out. The purchase callback goes into Dialog's
 * shared slot together with this layer, while the close callback lives in a lambda used by both
 * the close button and the modal layer. The buy button just sends the order to the host, so a
 * press alone does not close the offer.
 */
#include "DialogFactory/NoteCardDialog.h"

#include "DialogFactory/DialogKit.h"
#include "DialogFactory/GiftPack.h"
#include "engine/action/action.h"
#include "engine/sprite/sprite.h"
#include "engine/ui/widget.h"
#include "host_calls.h"

void NoteCardDialog::Show(Dialog::Callback afterBuy, Dialog::Callback close) {
    Dialog* layer = Dialog::createLayer(kLayerName, 150);
    if (layer == nullptr) return;
    Dialog::setSharedCallback(std::move(afterBuy), layer);
    Dialog::popIn(layer);
    // Holds its own copy of close because the lambda is handed out twice. The layer is closed
    // before the callback runs, and an empty callback is allowed.
    auto closeIt = [layer, close] {
        layer->close();
        if (close) close(nullptr);
    };
    layer->makeModal(closeIt);

    const eng::Size size = layer->getContentSize();
    eng::Sprite* panel =
        layer->add(eng::Sprite::createWithSpriteFrameName("img_ddz_fhtk_bg.png"), 0, kPanelName);
    panel->setPosition(size.width / 2, size.height / 2);
    panel->setScale(dialogkit::uiScale());
    const eng::Size ps = panel->getContentSize();

    // The glow sits at order 0, behind the title at 1, and turns 90 degrees every 1.5 seconds, a
    // full turn in 6.
    eng::Sprite* light =
        dialogkit::sprite(panel, "img_ddz_yxjs_light.png", eng::Vec2(ps.width / 2, ps.height - 36),
                          eng::Vec2(0.5f, 0.5f), 0, 0.6f);
    light->setName("light");
    light->runAction(eng::RepeatForever::create(eng::RotateBy::create(1.5f, 90)));
    dialogkit::sprite(panel, "img_jpq_title.png", eng::Vec2(ps.width / 2, ps.height - 36),
                      eng::Vec2(0.5f, 0.5f), 1);
    dialogkit::sprite(panel, "img_jpq_card.png", eng::Vec2(ps.width / 2, ps.height / 2 + 50),
                      eng::Vec2(0.5f, 0.5f), 1, 0.75f);
    dialogkit::sprite(panel, "img_jpq_tips.png", eng::Vec2(ps.width / 2, ps.height / 2 - 45),
                      eng::Vec2(0.5f, 0.5f), 1);
    dialogkit::sprite(panel, "btn_normal_lzc_dzp.png", eng::Vec2(20, ps.height - 20),
                      eng::Vec2(0, 1), 1, 1.2f);

    eng::Button* buy = giftpack::addBuyButton(panel, [] { CallBuyGoods(4); });
    buy->setPosition(ps.width / 2, 40);
    eng::Button* x =
        dialogkit::button(panel, "btn_normal_x01.png", "btn_pressed_x01.png", closeIt, true);
    x->setName(kCloseButton);
    x->setPosition(ps.width - 24, ps.height - 24);
    layer->setDefaultNode(x);
}
