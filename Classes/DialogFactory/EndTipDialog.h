#pragma once
// The endgame-entry tip ("exitlayer"): a level costs gold to enter; confirm enters it when the
// player has enough gold, otherwise offers a gift pack and says so. Cancel closes, and when the
// tip came from the table (no lobby running) goes back to the lobby's level list. Open once;
// all members static. Game thread only.

#include "DialogFactory/Dialog.h"

class EndTipDialog : public Dialog {
public:
    // callback enters the level.
    static void Show(Dialog::Callback callback);
    // 1 with at least 500 gold; otherwise the gift offer and the "jbbz" toast, and 0.
    static int notEnoughGold();
    static eng::Vec2 middlePos(float x, float y);
    static bool isOpen();

    static constexpr const char* kLayerName = "exitlayer";
    static constexpr const char* kPanelName = "exitbg";
    static constexpr float kLeft = 176;
    static constexpr float kTop = 151;
    static constexpr int kEntryGold = 500;
    static constexpr const char* kCancelButton = "cancelbtn";
    static constexpr const char* kConfirmButton = "confirmbtn";  // the default
};
