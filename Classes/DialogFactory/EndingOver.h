#pragma once
// The result of an endgame level ("endingoverlayer"): passed or failed, with the buttons
// level list, play again, next level (enabled only when that level is open) and close. Play
// again and next level ask the entry tip first for the later levels that charge it. The back
// key is taken. All members static. Game thread only.

#include "DialogFactory/Dialog.h"

class EndingOver : public Dialog {
public:
    // passed: 1 or 0; room: the level's room id 4010..4100; retry starts the same level
    // again, next the following one.
    static void Show(int passed, int room, Dialog::Callback retryCallback,
                     Dialog::Callback nextCallback);
    static eng::Vec2 middlePos(float x, float y);

    static constexpr const char* kLayerName = "endingoverlayer";
    static constexpr const char* kPanelName = "endingoverbg";
    static constexpr float kLeft = 199;
    static constexpr float kTop = 184;
    static constexpr const char* kListButton = "listbtn";
    static constexpr const char* kRetryButton = "retrybtn";
    static constexpr const char* kNextButton = "nextbtn";
    static constexpr const char* kCloseButton = "closebtn";
};
