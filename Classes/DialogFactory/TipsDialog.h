#pragma once
// A message with one or two buttons ("TIPS_LAYER"). Type 1: a single confirm button
// (information); type 0: confirm and cancel (a yes/no question); type 2: the card-counter
// purchase confirmation (buy and cancel, with the price). Confirm runs the callback (type 2
// asks the host to buy goods 4 instead and stays open); cancel and the back key close without
// it. Game thread only.

#include <string>

#include "DialogFactory/Dialog.h"

class TipsDialog {
public:
    static void Show(const std::string& text, int fontSize, Dialog::Callback callback, int type);

    static constexpr const char* kLayerName = "TIPS_LAYER";
    static constexpr const char* kPanelName = "TIPS_BG";
    static constexpr float kLeft = 176;
    static constexpr float kTop = 151;
};
