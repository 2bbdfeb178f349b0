/*
 * Builds a modal purchase offer from a figure, two text lines, a price picture and two buttons.
 * Positions are written as mock-up points and converted to panel coordinates by a local helper.
 * The close button and the modal handler share one closing function, while the buy button only
 * sends the purchase request.
 */
#include "DialogFactory/CsyBuyDialog.h"

#include "DialogFactory/CsyDialog.h"
#include "DialogFactory/DialogKit.h"
#include "DialogFactory/GiftPack.h"
#include "YInternationWords.h"
#include "engine/action/action.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/widget.h"
#include "host_calls.h"

namespace {

// Must outlive each single dialog, since createLayer receives its address.
bool s_open = false;

}  // namespace

void CsyBuyDialog::Show() {
    Dialog* layer = Dialog::createLayer(kLayerName, 150, &s_open);
    if (layer == nullptr) return;
    Dialog::popIn(layer);
    auto closeIt = [layer] { layer->close(); };
    layer->makeModal(closeIt);

    const eng::Size size = layer->getContentSize();
    const float ui = dialogkit::uiScale();
    eng::Sprite* panel = layer->add(
        eng::Sprite::createWithSpriteFrameName("ui_img_ddz_csygm_bg02.png"), 0, kPanelName);
    panel->setPosition(size.width / 2, size.height / 2);
    panel->setScale(ui);
    const eng::Size ps = panel->getContentSize();
    // Needs the panel to exist already, as the conversion works from it; the offsets kLeft and
    // kTop are the panel's corner in the mock-up.
    auto at = [panel](float x, float y) { return Dialog::middlePos(panel, kLeft, kTop, x, y); };

    CsyDialog::addFigure(panel);

    const eng::Color3B colour(156, 35, 15);
    const std::string coin = YInternationWords::chineseWord("coin");
    // The amounts are fixed text: the first line reads as the csyts1 words, 500, the coin word and
    // a comma.
    const std::string lines[2] = {YInternationWords::chineseWord("csyts1") + "500" + coin + ",",
                                  YInternationWords::chineseWord("csyts2") + "9999" + coin + "."};
    const eng::Vec2 where[2] = {at(352, 221), at(410, 245)};
    for (int i = 0; i < 2; ++i) {
        auto label = eng::Label::createWithSystemFont(lines[i], "", 20);
        label->setColor(colour);
        // Anchored at the left edge, so longer translated text grows to the right and its start
        // stays in place.
        label->setAnchorPoint(eng::Vec2(0, 0.5f));
        panel->add(std::move(label), 2, "line" + std::to_string(i))->setPosition(where[i]);
    }
    eng::Sprite* priceBg = dialogkit::sprite(panel, "ui_img_ddz_csygm_bg03.png", at(560, 347),
                                             eng::Vec2(0.5f, 0.5f), 1);
    const eng::Size pbs = priceBg->getContentSize();
    // A child of the price background, so its position is in that sprite's coordinates and not in
    // the panel's.
    dialogkit::sprite(priceBg, "ui_img_ddz_csygm_zi_15y.png", eng::Vec2(pbs.width / 2, 40),
                      eng::Vec2(0.5f, 0.5f), 1)
        ->setName("price");

    eng::Button* buy = giftpack::addBuyButton(panel, [] {
        // The handler clears the flag before the request goes out and does not itself close the
        // layer.
        s_open = false;
        CallBuyGoods(5);
    });
    buy->setPosition(at(560, 474));

    eng::Button* close =
        dialogkit::button(panel, "btn_normal_x.png", "btn_pressed_x.png", closeIt, true);
    close->setName(kCloseButton);
    close->setPosition(ps.width - 24, ps.height - 24);
    layer->setDefaultNode(close);
}
