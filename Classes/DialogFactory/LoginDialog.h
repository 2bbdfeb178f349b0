#pragma once
// The daily sign-in ("loginlayer"): seven tiles, one per day of the login streak, tile i worth
// i x 800 gold. Today's reward is claimed through the match engine the moment the dialog opens,
// so reopening it the same day credits nothing; the engine decides the amount (5600 from the
// eighth day on) and refuses a second claim. All members static; game thread only.

#include "DialogFactory/Dialog.h"

class LoginDialog : public Dialog {
public:
    // days: the login streak; showBuyAll: offer buying every reward at once instead of the
    // quick-play button; the callback runs when the dialog closes; the last argument is unused.
    static void Show(int days, bool showBuyAll, Dialog::Callback callback, bool unused);
    // Builds the tiles for today's tile `day` (1..7); todayState -1: today's reward is already
    // collected, 0: claim it now. layout 1 is the two-row layout; the last argument is unused.
    static void getCoin(int todayState, int day, bool layout, bool unused);
    // The quick-play button: a quick game from the lobby, when the lobby runs.
    static void playGame();
    // Closes like the close button (no sound): the lobby's gold is refreshed, then the callback.
    static void close();
    static eng::Vec2 middlePos(float x, float y);
    // Tile i (1..7) of the open dialog, or null.
    static eng::Node* tile(int i);
    // The gold of tile i.
    static int tileGold(int i) { return i * 800; }

    static constexpr const char* kLayerName = "loginlayer";
    static constexpr const char* kPanelName = "loginbg";
    static constexpr const char* kCloseButton = "closebtn";
    static constexpr const char* kActionButton = "actionbtn";
    static constexpr const char* kStatusName = "status";
    static constexpr float kLeft = 88;
    static constexpr float kTop = 85;
    static constexpr int kCoinAniTag = 1000;
};
