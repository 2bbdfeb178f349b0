#pragma once
// The one shape of the four gift-pack offers ("giftlayer"): the pack's artwork on a turning
// glow, a breathing buy button that asks the host for the pack's goods (the offer stays open
// until the host confirms), and a close button that dismisses it without the callback. With
// the remote buy switch off the offer goes straight to the host's payment. One offer is open
// at a time. Game thread only.

#include <functional>
#include <string>

#include "DialogFactory/Dialog.h"

namespace giftpack {

struct PackLook {
    int goods;
    const char* artwork;
    float left;   // the panel's mock-up origin from the left
    float buyDx;  // the buy button right of the screen's centre (times the UI scale)
    const char* closeFrame;
};

void show(const PackLook& look, Dialog::Callback callback);
// A breathing buy button with its caption, added to parent; onBuy runs on touch-ended.
eng::Button* addBuyButton(eng::Node* parent, const std::function<void()>& onBuy);

constexpr const char* kLayerName = "giftlayer";
constexpr const char* kPanelName = "giftbg";
constexpr const char* kBuyButton = "buybtn";
constexpr const char* kCloseButton = "closebtn";

}  // namespace giftpack
