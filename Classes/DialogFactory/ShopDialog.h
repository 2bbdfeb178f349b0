#pragma once
// The shop page ("shoplayer"): three tabs of goods cards (0 gift packs, 1 gold, 2 props),
// each card with a buy button tagged with its goods number that asks the host to buy it. The
// page never charges anything itself: when the host confirms a payment, buySucceed closes or
// updates the dialog that asked. All members static; the node pointers are valid only while
// the page is open (cleared when it leaves the scene). Game thread only.

#include "DialogFactory/Dialog.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class ShopDialog : public Dialog {
public:
    // Opens the page on tab (0 gift packs, 1 gold, 2 props); while it is open a second call
    // only replaces the callback. The back button and key close it and run the callback.
    static void Show(Dialog::Callback callback, int tab);
    // A point of the 960 x 640 mock-up measured from the top left, in the page's coordinates.
    static eng::Vec2 topPos(float x, float y);

    static void touchShopTab(int tab);
    static void showShopTab();
    static void showCoin();
    static void showProp();
    static void showGift();
    // Shows the current gold.
    static void setBuyCount();
    // After the fortune god was bought: its card goes at level 2, else shows the next level.
    static void propHide(eng::Node* view, int goods);
    // After a one-time pack was bought: its card goes and the rest close the gap.
    static void giftHide(eng::Node* view, int goods);
    // Lays the present cards out from the left again; the content widens beyond 960 for more
    // than three.
    static void refreshPos(eng::Node* view);
    // Restarts the shine on the tab's cards: one card every 2 s, in tag order, wrapping over
    // the cards present.
    static void showLight(int tab);
    static void lightReduce(float dt);

    // The host confirmed the payment of goods (already credited): the dialog that asked is
    // closed or updated; only that dialog's callback runs.
    static void buySucceed(int goods);

    static int selectInex;   // selected tab, -1 before the first selection
    static int curRunIndex;  // tag of the card the shine is on
    static float screenWidth;
    static float screenHeight;
    static float height;  // the content height under the header
    static eng::Node* coinNode;
    static eng::Node* propNode;
    static eng::Node* giftNode;
    static eng::Label* moneyLb;

    static constexpr const char* kLayerName = "shoplayer";
    static constexpr const char* kBackButton = "backbtn";
    static constexpr int kTabMenuTag = 3001;
    static constexpr int kSelectedTabTag = 1001;
    static constexpr int kScrollTag = 101;
    static constexpr int kFirstCardTag = 100;
    static constexpr int kLevelTag = 201;
    static constexpr float kCardStep = 311;
    static constexpr float kShineSeconds = 2.0f;
};
