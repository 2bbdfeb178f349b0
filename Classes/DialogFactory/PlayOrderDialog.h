#pragma once
// The walkthrough of an endgame level ("playorderlayer"): the human's winning plays from the
// first to the last in a horizontal scroll view, arrows between them. Close (and the back
// key) runs the callback, which resumes the paused table. All members static. Game thread only.

#include <vector>

#include "DialogFactory/Dialog.h"
#include "ddzProject.h"

class PlayOrderDialog : public Dialog {
public:
    // level 1..10; any other level shows the frame with an empty view.
    static void Show(int level, Dialog::Callback callback);
    static eng::Vec2 middlePos(float x, float y);
    // The winning line of a level, play by play (empty for an unknown level).
    static std::vector<std::vector<CCard>> winningLine(int level);

    static constexpr const char* kLayerName = "playorderlayer";
    static constexpr const char* kPanelName = "playorderbg";
    static constexpr float kLeft = 115;
    static constexpr float kTop = 150;
    static constexpr const char* kCloseButton = "closebtn";  // the default
    static constexpr const char* kScrollName = "orderview";
};
