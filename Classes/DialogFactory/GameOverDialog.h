#pragma once
// The result overlay of a hand in a normal room: win or loss with its figure and effects, the
// three seats' scores, and the buttons details, back to the lobby, next hand and (after a loss)
// the lucky flip. The next hand starts by itself after 10 seconds. The countdown belongs to
// the overlay: it is scheduled on the overlay's layer (closing the overlay by any path
// cancels it) and it stands still while another dialog is open above the overlay (a gift
// offer, say), so the hand never starts under a dialog the player is reading.
// All members are static; the clock pointers are valid only while the overlay is open.
// Game thread only.

#include <string>

#include "DialogFactory/Dialog.h"
#include "DialogFactory/ResultValues.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class GameOverDialog : public Dialog {
public:
    // The fifteen settlement values in the order of ResultValues, then the callback that
    // starts the next hand. Ignored while the overlay is open.
    static void Show(int baseScore, int springMul, int bombMul, int doubleMul, int grabMul,
                     int leftSex, int rightSex, int mySex, int lordSeat, int leftScore,
                     int rightScore, int myScore, int leftGold, int myGold, int rightGold,
                     Dialog::Callback callback);
    static void Show(const ResultValues& values, Dialog::Callback callback);

    // The human's figure animation: "yeye"/"nainai" as landlord, "nanhai"/"nvhai" as farmer.
    static std::string getRoleAni(int lordSeat, int score, int sex);
    // A design point of the 960 x 640 screen in the overlay's coordinates.
    static eng::Vec2 middlePos(float x, float y);
    // One second of the countdown: counts down unless another dialog covers the overlay; at
    // zero the overlay closes and the next hand starts.
    static void timeReduce(float dt);
    static bool isOpen();

    static int nTime;                   // seconds left before the next hand
    static eng::Sprite* pAlarmClockSP;  // the clock on the next-hand button
    static eng::Label* pAlarmClockLB;   // its digits

    static constexpr const char* kLayerName = "gameoverlayer";
    static constexpr int kCountdownSeconds = 10;
    // Button names (the default is the next hand).
    static constexpr const char* kDetailButton = "detailbtn";
    static constexpr const char* kBackButton = "backbtn";
    static constexpr const char* kNextButton = "nextbtn";
    static constexpr const char* kLuckButton = "luckbtn";
};
