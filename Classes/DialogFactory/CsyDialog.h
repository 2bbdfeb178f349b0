#pragma once
// The fortune god's daily gold ("csylayer"): its level, the gold to collect, the countdown to
// the next collection and the collect button, lit only when the gold is ready. The lobby's
// countdown calls changeTime every second. All members static; the node pointers are valid
// only while the dialog is open. Game thread only.

#include <string>

#include "DialogFactory/Dialog.h"

namespace eng {
class Button;
class Label;
class Sprite;
}  // namespace eng

class CsyDialog : public Dialog {
public:
    // The callback runs when the dialog closes.
    static void Show(Dialog::Callback callback);
    // The fortune god on a panel (this dialog's and the purchase offer's): its turning glow
    // and the figure, 130 points from the panel's left edge.
    static void addFigure(eng::Sprite* panel);
    // The countdown text; refill >= 1 (the period ended) also refreshes the gold and lights
    // the collect button. Does nothing while the dialog is closed.
    static void changeTime(const std::string& text, int refill);
    static eng::Vec2 middlePos(float x, float y);

    static eng::Label* coinLb;
    static eng::Button* lqBtn;
    static eng::Label* minLb;

    static constexpr const char* kLayerName = "csylayer";
    static constexpr const char* kPanelName = "csybg";
    static constexpr float kLeft = 136;
    static constexpr float kTop = 154;
    static constexpr const char* kCloseButton = "closebtn";
};
