/*
 * Sells a fixed pack through the host. Showing it leaves the buy callback in the slot the dialogs
 * share, and pressing buy only asks the host, so nothing here runs that callback or closes the
 * dialog on a purchase. The close button and the back key go through one handler. The static
 * reference lets that handler and middlePos find the open layer.
 */
#include "DialogFactory/EndingPackDialog.h"

#include "DialogFactory/DialogKit.h"
#include "YInternationWords.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "host_calls.h"

namespace {

eng::NodeRef<Dialog> s_layer;

}  // namespace

eng::Vec2 EndingPackDialog::middlePos(float x, float y) {
    Dialog* layer = s_layer.get();
    return Dialog::middlePos(layer ? layer->getChildByName(kPanelName) : nullptr, kLeft, kTop, x,
                             y);
}

void EndingPackDialog::Show(Dialog::Callback buyCallback, Dialog::Callback closeCallback) {
    Dialog* layer = Dialog::createLayer(kLayerName, 150);
    // Returning before the shared slot is set means a refused dialog does not replace a callback
    // already waiting there.
    if (layer == nullptr) return;
    s_layer = layer->ref<Dialog>();
    // The purchase is confirmed later by the host; the buy callback waits in the shared slot.
    Dialog::setSharedCallback(buyCallback, layer);
    Dialog::popIn(layer);
    // Closes the layer before calling back, so the caller resumes with the dialog already told to
    // go. An empty callback leaves just the close.
    auto closeAll = [closeCallback] {
        if (Dialog* d = s_layer.get()) d->close();
        if (closeCallback) closeCallback(nullptr);
    };
    layer->makeModal(closeAll);

    const eng::Size size = layer->getContentSize();
    const float ui = dialogkit::uiScale();
    eng::Sprite* panel =
        layer->add(eng::Sprite::createWithSpriteFrameName("img_jbdh_bg01.png"), 0, kPanelName);
    panel->setPosition(size.width / 2, size.height / 2);
    panel->setScale(ui);
    auto at = [panel](float x, float y) { return Dialog::middlePos(panel, kLeft, kTop, x, y); };
    const eng::Size ps = panel->getContentSize();

    // Centred on the panel's top edge, so half of the header stands above it.
    eng::Sprite* header =
        dialogkit::sprite(panel, "img_jbdh_up.png", eng::Vec2(ps.width / 2, ps.height));
    const eng::Size hs = header->getContentSize();
    dialogkit::sprite(header, "img_ddz_cj_title.png", eng::Vec2(hs.width / 2, hs.height / 2));
    eng::Sprite* offer = dialogkit::sprite(panel, "img_ddz_cj_bg01.png",
                                           eng::Vec2(ps.width / 2, ps.height / 2 + 30));
    offer->setName("offer");
    dialogkit::sprite(panel, "img_ddz_cj_zi02.png", eng::Vec2(ps.width / 2, ps.height / 2 - 50));
    // The count and the price, in the offer's frame.
    const eng::Size os = offer->getContentSize();
    auto count = eng::Label::createWithSystemFont("3", "", 28);
    count->setColor(eng::Color3B(153, 92, 76));
    // The count on the pouch's left, the price on its right.
    eng::Label* three = offer->add(std::move(count), 1, "count");
    // 40 points outside the frame's left edge, mirrored by the price 40 points outside the right
    // one.
    three->setPosition(-40, os.height / 2);
    dialogkit::charMap(offer, "img_sc_yuan_nub.png", 25, 32, '0', "5",
                       eng::Vec2(os.width + 40, os.height / 2), eng::Vec2(0.5f, 0.5f), 1)
        ->setName("price");
    // The currency after the price, as the other price tags show it.
    auto unit = eng::Label::createWithSystemFont(YInternationWords::chineseWord("rmbyuan"), "", 24);
    unit->setColor(eng::Color3B(153, 92, 76));
    // Anchored at its left so that it starts just after the price: one 25-wide digit centred at 40
    // ends at 52.5, and the unit begins at 56. A second digit would reach 65 and overlap it.
    unit->setAnchorPoint(eng::Vec2(0, 0.5f));
    offer->add(std::move(unit), 1, "unit")->setPosition(os.width + 56, os.height / 2);

    eng::Button* buy =
        Dialog::addCaptionButton(panel, "btn_normal_huang_big.png", "btn_pressed_huang_big.png",
                                 "img_zi_buy.png", [] { CallBuyGoods(6); });
    buy->setName(kBuyButton);
    buy->setScale(0.9f);
    // 129 points (of the screen) below the panel's position.
    buy->setPosition(ps.width / 2, ps.height / 2 - 129);
    eng::Button* close =
        dialogkit::button(panel, "btn_normal_x.png", "btn_pressed_x.png", closeAll, true);
    close->setName(kCloseButton);
    close->setPosition(at(771, 182));
    // An unattended player closes the offer and so does not trigger a purchase.
    layer->setDefaultNode(close);
}
