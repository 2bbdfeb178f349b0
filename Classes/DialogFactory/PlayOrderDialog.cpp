/*
 * Lays out a stored list of card plays as one long row in a scroll view on a modal page. Show
 * builds the layer, panel and scroll view, takes the level's plays from winningLine, then walks
 * them once with a running x position and sizes the scrolled content from where the last card
 * ended. The close button and the modal handler both end in closeLayer, which finds the page
 * through s_layer, the one piece of state that changes here.
 */
#include "DialogFactory/PlayOrderDialog.h"

#include "DialogFactory/DialogKit.h"
#include "GameScene/CardSprite.h"
#include "engine/sprite/sprite.h"
#include "engine/ui/scroll_view.h"

namespace {

eng::NodeRef<Dialog> s_layer;

// The human's winning plays of each level: cards as (suit, value), plays one after another.
const std::vector<std::vector<std::vector<CCard>>>& lines() {
    // Built on the first call and then shared by reference. The outer index is the level minus 1,
    // so an entry inserted in the middle renumbers the levels behind it. Cards are drawn left to
    // right in the order written here.
    static const std::vector<std::vector<std::vector<CCard>>> kLines = {
        {{{1, 15}, {2, 15}, {3, 15}, {0, 3}, {1, 3}},
         {{1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9}, {1, 10}},
         {{2, 10}},
         {{0, 4}, {1, 4}, {2, 4}, {3, 4}}},
        {{{0, 8}, {1, 8}, {0, 9}, {1, 9}, {0, 10}, {1, 10}, {0, 11}, {1, 11}},
         {{2, 9}},
         {{4, 16}},
         {{2, 15}},
         {{3, 15}},
         {{0, 7}, {1, 7}, {2, 7}, {1, 6}}},
        {{{0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}},
         {{0, 10}, {0, 11}, {0, 12}, {0, 13}, {0, 14}},
         {{0, 8}, {1, 8}, {2, 8}, {0, 9}, {1, 9}, {2, 9}, {0, 14}, {1, 14}, {0, 4}, {1, 4}}},
        {{{0, 8}, {0, 9}, {0, 10}, {0, 11}, {0, 12}, {0, 13}},
         {{0, 15}, {1, 15}},
         {{0, 3}, {1, 3}, {2, 3}, {0, 6}},
         {{0, 14}, {1, 14}, {2, 14}, {1, 8}}},
        {{{1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9}, {1, 10}, {1, 11}},
         {{0, 15}, {1, 15}, {2, 15}, {3, 15}},
         {{0, 14}, {1, 14}},
         {{0, 3}, {1, 3}, {2, 3}, {0, 7}},
         {{2, 13}}},
        {{{1, 7}, {2, 7}, {3, 7}, {0, 8}},
         {{0, 15}},
         {{0, 9}, {0, 10}, {0, 11}, {0, 12}, {0, 13}},
         {{1, 15}}},
        {{{0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {0, 8}},
         {{2, 14}, {3, 14}},
         {{0, 9}, {1, 9}, {2, 9}, {0, 10}, {1, 10}, {2, 10}, {0, 15}, {1, 8}}},
        {{{1, 15}},
         {{0, 5}, {1, 5}, {2, 5}, {0, 4}},
         {{1, 8}, {1, 9}, {1, 10}, {1, 11}, {1, 12}},
         {{1, 13}, {2, 13}},
         {{0, 7}, {1, 7}, {2, 7}, {2, 6}},
         {{4, 16}}},
        {{{0, 6}, {1, 6}, {2, 6}, {1, 15}},
         {{0, 12}, {1, 12}, {2, 12}, {2, 5}, {3, 5}},
         {{0, 7}, {0, 8}, {0, 9}, {0, 10}, {0, 11}}},
        {{{0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {0, 8}, {0, 9}, {0, 10}},
         {{0, 11}, {1, 11}, {2, 12}, {3, 12}, {2, 13}, {3, 13}},
         {{1, 15}, {2, 15}, {3, 15}, {1, 7}},
         {{4, 16}}},
    };
    return kLines;
}

// The callback runs after the layer was told to close, and also when the layer is already gone. An
// empty callback is skipped.
void closeLayer(const Dialog::Callback& callback) {
    if (Dialog* layer = s_layer.get()) layer->close();
    if (callback) callback(nullptr);
}

}  // namespace

// Levels count from 1: level 1 reads index 0 and level 10 index 9, while 0 and 11 give an empty
// list. The upper bound follows the table's size, so a level appended there needs no change here.
std::vector<std::vector<CCard>> PlayOrderDialog::winningLine(int level) {
    if (level < 1 || level > static_cast<int>(lines().size())) return {};
    return lines()[static_cast<size_t>(level - 1)];
}

// For callers that hold no panel pointer: looks the panel up by name in the current layer. Show
// has the panel at hand and uses its own lambda with the same kLeft and kTop.
eng::Vec2 PlayOrderDialog::middlePos(float x, float y) {
    Dialog* layer = s_layer.get();
    return Dialog::middlePos(layer ? layer->getChildByName(kPanelName) : nullptr, kLeft, kTop, x,
                             y);
}

void PlayOrderDialog::Show(int level, Dialog::Callback callback) {
    Dialog* layer = Dialog::createLayer(kLayerName, 150);
    if (layer == nullptr) return;
    // Must be set before the page can be closed, because closeLayer reaches the layer only through
    // this reference.
    s_layer = layer->ref<Dialog>();
    Dialog::popIn(layer);
    layer->makeModal([callback] { closeLayer(callback); });

    const eng::Size size = layer->getContentSize();
    eng::Sprite* panel =
        layer->add(eng::Sprite::createWithSpriteFrameName("img_ddz_cj_bg02.png"), 0, kPanelName);
    panel->setPosition(size.width / 2, size.height / 2);
    panel->setScale(dialogkit::uiScale());
    auto at = [panel](float x, float y) { return Dialog::middlePos(panel, kLeft, kTop, x, y); };
    const eng::Size ps = panel->getContentSize();

    dialogkit::sprite(panel, "img_ddz_cj_bian.png", at(480, 201));
    dialogkit::sprite(panel, "img_ddz_cj_zi01.png", at(480, 178), eng::Vec2(0.5f, 0.5f), 2);
    eng::Button* close = dialogkit::button(
        panel, "btn_normal_x01.png", "btn_pressed_x01.png", [callback] { closeLayer(callback); },
        true);
    close->setName(kCloseButton);
    close->setPosition(at(855, 129));
    layer->setDefaultNode(close);

    auto view = eng::ScrollView::create();
    view->setDirection(eng::ScrollDirection::Horizontal);
    view->setBounceEnabled(true);
    view->setContentSize(eng::Size(ps.width - 125, ps.height - 130));
    view->setClippingEnabled(true);
    eng::ScrollView* scroll = panel->add(std::move(view), 1, kScrollName);
    // With the anchor in the lower left corner, the position below is that corner; the backdrop's
    // centre is computed from it as the position plus half the height.
    scroll->setAnchorPoint(eng::Vec2(0, 0));
    const eng::Size vs = scroll->getContentSize();
    // Only the y of the converted point is used; x centres the view in the panel.
    scroll->setPosition((ps.width - vs.width) / 2, at(0, 420).y);
    // Placed after the scroll view because it takes its position from it, yet at z-order 0, so it
    // stays behind the view at 1.
    dialogkit::sprite(panel, "img_ddz_cj_bg03.png",
                      eng::Vec2(ps.width / 2, scroll->getPositionY() + vs.height / 2),
                      eng::Vec2(0.5f, 0.5f), 0);

    const std::vector<std::vector<CCard>> plays = winningLine(level);
    const float y = vs.height / 2;
    // arrowX is the left end of the latest arrow and lastX the centre of the latest card. Each
    // play starts from the arrow before it, and each arrow from the card before it.
    float arrowX = 0;
    float lastX = 0;
    for (size_t p = 0; p < plays.size(); ++p) {
        const std::vector<CCard>& play = plays[p];
        const bool last = p + 1 == plays.size();
        for (size_t k = 0; k < play.size(); ++k) {
            // Cards overlap at steps of 35, and a play begins 88 past its arrow's left end. In
            // level 1 the first play sits at 93, 123, 158, 193 and 228; its arrow starts at 228 +
            // 63 = 291, so the second play begins at 379. The very first card is set apart to give
            // the left margin of 93.
            const float x = (p == 0 && k == 0) ? 93 : arrowX + 88 + 35.0f * static_cast<float>(k);
            // Card nodes as the table shows them, without a wildcard rank.
            auto face = CardSprite::create(play[k].m_nSuit, play[k].m_nValue, 0);
            face->setPosition(x, y);
            // The index within the play is the z-order, so each card covers part of the one to its
            // left.
            eng::Node* card = scroll->addContent(std::move(face), static_cast<int>(k));
            // A single card gets a name only in the last play. The two indexes are joined without
            // a separator, which stays unambiguous while both have one digit: the table's longest
            // line has six plays and its longest play ten cards, index 9.
            if (play.size() > 1 || last)
                card->setName("count" + std::to_string(p) + std::to_string(k));
            lastX = x;
        }
        if (!last) {
            auto arrow = eng::Sprite::createWithSpriteFrameName("img_ddz_cj_bg04.png");
            arrowX = lastX + 63;
            // The picture points down; turned a quarter it points on to the next play, its
            // left end at arrowX.
            arrow->setRotation(-90);
            // After the quarter turn the picture's height runs along x, so half of it leads from
            // the left end to the centre.
            arrow->setPosition(arrowX + arrow->getContentSize().height / 2, y);
            scroll->addContent(std::move(arrow), 100)->setName("arrow" + std::to_string(p));
        }
    }
    // Leaves the same 93 to the right of the last card's centre as the first card has on its left.
    // Without plays the content is as wide as the view, so there is nothing to scroll.
    scroll->setInnerContainerSize(eng::Size(plays.empty() ? vs.width : lastX + 93, vs.height));
}
