#pragma once
// The settlement details of a hand ("detaillayer"): each seat's portrait, role, result, score
// and gold, and the multiples (total, base score, spring, bombs, doubling, grabbing). Back and
// close go to the lobby; continue closes and runs the callback (the next hand). The back key
// is taken and does nothing. Open once; all members static. Game thread only.

#include <string>

#include "DialogFactory/Dialog.h"
#include "DialogFactory/ResultValues.h"

class DetialDialog : public Dialog {
public:
    static void Show(int baseScore, int springMul, int bombMul, int doubleMul, int grabMul,
                     int leftSex, int rightSex, int mySex, int lordSeat, int leftScore,
                     int rightScore, int myScore, int leftGold, int myGold, int rightGold,
                     Dialog::Callback callback);
    static void Show(const ResultValues& values, Dialog::Callback callback);

    // A seat's portrait frame by its role and result; scale gets the picture's scale.
    static std::string getImage(int lordSeat, int seat, int sex, int score, float& scale);
    // A point of the 960 x 640 mock-up in the panel's coordinates (origin 109, 101); the
    // origin of the panel when the dialog is not open.
    static eng::Vec2 middlePos(float x, float y);
    static bool isOpen();

    static constexpr const char* kLayerName = "detaillayer";
    static constexpr const char* kPanelName = "detailbg";
    static constexpr float kLeft = 109;
    static constexpr float kTop = 101;
    static constexpr const char* kCloseButton = "closebtn";
    static constexpr const char* kBackButton = "backbtn";
    static constexpr const char* kContinueButton = "continuebtn";  // the default
};
