#pragma once
// The offer of the fortune god (goods 5) in "csylayer": what it gives and its price; buy asks
// the host and the offer stays until the host confirms. Game thread only.

#include "DialogFactory/Dialog.h"

class CsyBuyDialog : public Dialog {
public:
    static void Show();

    static constexpr const char* kLayerName = "csylayer";
    static constexpr const char* kPanelName = "csybg";
    static constexpr float kLeft = 136;
    static constexpr float kTop = 154;
    static constexpr const char* kBuyButton = "buybtn";
    static constexpr const char* kCloseButton = "closebtn";
};
