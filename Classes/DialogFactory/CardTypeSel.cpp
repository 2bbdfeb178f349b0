/*
 * Builds a vertical list of card rows and turns a tap on one of them into a chosen play type. Show
 * creates the layer, fills the rows and gives each a touch handler; the type travels from the
 * types array through the row's z order into selectType. The handlers share the file's statics for
 * the open layer, the scroll position at touch down and the choice already made. The callback runs
 * later from a timer, when selectType is already set, and reads the result there.
 */
#include "DialogFactory/CardTypeSel.h"

#include <algorithm>
#include <cmath>

#include "AudioManager.h"
#include "DialogFactory/DialogKit.h"
#include "GameScene/CardSprite.h"
#include "engine/action/action.h"
#include "engine/sprite/sprite.h"
#include "engine/ui/scroll_view.h"

int CardTypeSel::selectType = -1;

namespace {

eng::NodeRef<Dialog> s_layer;
constexpr float kCardScale = 0.4f;

// Where a row's content stood when the finger went down on it.
eng::Vec2 s_rowStart;
// Set by the first accepted tap, so that further taps during the 0.1 s before closing neither
// change selectType nor run the callback again.
bool s_chosen = false;

}  // namespace

// Converts a mock-up point to a place on the open chooser's panel; with none open, the shared
// conversion gets a null panel.
eng::Vec2 CardTypeSel::middlePos(float x, float y) {
    Dialog* layer = s_layer.get();
    return Dialog::middlePos(layer ? layer->getChildByName(kPanelName) : nullptr, kLeft, kTop, x,
                             y);
}

void CardTypeSel::Show(int count, const int* types, const CCard (*cards)[kMaxHandCards],
                       const int* counts, Dialog::Callback callback) {
    // Reset before the argument checks, so a call that builds nothing cannot leave the type of an
    // earlier choice behind.
    selectType = -1;
    // A chooser without readings could never be left: it has no back key.
    if (count <= 0 || types == nullptr || cards == nullptr || counts == nullptr) return;
    Dialog* layer = Dialog::createLayer(kLayerName, 125);
    if (layer == nullptr) return;
    s_layer = layer->ref<Dialog>();
    // The flag is static and still true from the last choice; without this reset each row of the
    // new chooser would ignore taps.
    s_chosen = false;
    Dialog::popIn(layer);
    layer->claimTouches();  // modal, but the back key goes on to the table

    const eng::Size size = layer->getContentSize();
    eng::Sprite* panel =
        layer->add(eng::Sprite::createWithSpriteFrameName("img_ddz_pxxz_bg.png"), 0, kPanelName);
    panel->setPosition(size.width / 2, size.height / 2);
    panel->setScale(dialogkit::uiScale());
    const eng::Size ps = panel->getContentSize();
    dialogkit::sprite(panel, "img_ddz_pxxz_zi.png", eng::Vec2(ps.width / 2, ps.height - 30),
                      eng::Vec2(0.5f, 0.5f), 2);

    dialogkit::sprite(panel, "img_ddz_pxxz_bg02.png", eng::Vec2(ps.width / 2, 4 + 144),
                      eng::Vec2(0.5f, 0.5f), 0, 0.9f);

    // The readings, one row each, in a vertical list.
    auto list = eng::ScrollView::create();
    list->setDirection(eng::ScrollDirection::Vertical);
    list->setContentSize(eng::Size(650, 288));
    list->setClippingEnabled(true);
    eng::ScrollView* view = panel->add(std::move(list), 1, "typelist");
    view->setAnchorPoint(eng::Vec2(0, 0));
    view->setPosition((ps.width - 650) / 2, 4);
    // At least the height of the view, so that short lists start at the top: 2 readings need 196
    // and get 288, 4 readings get 382. The 93 per row must match the frame height plus the gap of
    // 10 used below, which holds for a frame 83 high.
    const float innerHeight = std::max(93.0f * static_cast<float>(count) + 10, 288.0f);
    view->setInnerContainerSize(eng::Size(650, innerHeight));
    // Comes after the inner size is set, because the top position depends on that size.
    view->jumpToTop();

    for (int i = 0; i < count; ++i) {
        auto frameSprite = eng::Sprite::createWithSpriteFrameName("img_ddz_pxxz_bg03.png");
        const eng::Size rs = frameSprite->getContentSize();
        frameSprite->setAnchorPoint(eng::Vec2(0, 1));
        // Rows centred across the list.
        frameSprite->setPosition((650 - rs.width) / 2,
                                 innerHeight - 10 - static_cast<float>(i) * (rs.height + 10));
        eng::Sprite* frame = view->addContentAs(std::move(frameSprite));
        frame->setName(kRowName + std::to_string(i));

        auto rowView = eng::ScrollView::create();
        rowView->setDirection(eng::ScrollDirection::Horizontal);
        rowView->setContentSize(eng::Size(rs.width - 16, rs.height));
        rowView->setClippingEnabled(true);
        // The reading's play type rides in the row view's z order.
        eng::ScrollView* row = frame->add(std::move(rowView), types[i], "cards");
        row->setAnchorPoint(eng::Vec2(0, 0));
        row->setPosition(8, 0);

        // Keeps the loop within the cards[i] array even when a count is negative or above
        // kMaxHandCards.
        const int n = std::clamp(counts[i], 0, kMaxHandCards);
        float x = 27;
        for (int k = 0; k < n; ++k) {
            const CCard& c = cards[i][k];
            // Cards of equal value overlap closely, and a new value starts further right: 5, 5, 6
            // stand at x 27, 47 and 102.
            if (k > 0) x += c.m_nValue == cards[i][k - 1].m_nValue ? 20 : 55;
            auto face = eng::Sprite::createWithSpriteFrameName(
                CardSprite::getCardPicName(c.m_nSuit, c.m_nValue, 0));
            face->setScale(kCardScale);
            face->setPosition(x, rs.height / 2);
            // The index as z order lays each card over the one to its left.
            row->addContent(std::move(face), k);
        }
        // Leaves 30 beyond the centre of the last card, and is never narrower than the view, so a
        // short row has nothing to scroll.
        row->setInnerContainerSize(eng::Size(std::max(x + 30, rs.width - 16), rs.height));

        // The handler holds a reference it can test, not a raw pointer, as the row may be gone
        // when it is called.
        eng::NodeRef<eng::ScrollView> rowRef = row->ref<eng::ScrollView>();
        row->addTouchEventListener([rowRef, callback](eng::Widget*, eng::TouchEventType type) {
            eng::ScrollView* r = rowRef.get();
            if (r == nullptr) return;
            if (type == eng::TouchEventType::Began) {
                // The row's content moves while the finger drags it, so comparing this start with
                // the position at touch up tells a scroll from a tap.
                s_rowStart = r->getInnerContainerPosition();
                return;
            }
            if (type != eng::TouchEventType::Ended || s_chosen) return;
            // A drag along the row was a scroll, not a choice.
            if (std::abs(r->getInnerContainerPosition().x - s_rowStart.x) >
                CardTypeSel::kScrollSlop)
                return;
            s_chosen = true;
            CardTypeSel::selectType = r->getLocalZOrder();
            AudioManager::getInstance()->btnSound();
            if (Dialog* d = s_layer.get()) {
                d->scheduleOnce(
                    [callback](float) {
                        // The callback runs while the chooser is still open. The layer is looked
                        // up again afterwards because the callback may have closed it itself.
                        if (callback) callback(nullptr);
                        if (Dialog* dialog = s_layer.get()) dialog->close();
                    },
                    0.1f, "choose");
            }
        });
        if (i == 0) layer->setDefaultNode(row);
    }
}
