#pragma once
// The lucky card flip after a lost hand ("luckfliplayer"): five face-down cards, one of which
// the player turns for a small gold amount, nothing, or (one time in a hundred) the immunity
// medal that gives back the gold lost in the hand. The other cards then show what they held.
// Continue runs the callback (the next hand), details opens the settlement details, close
// goes to the lobby, buy-all asks the host for goods 10. The back key is taken and does
// nothing. Open once; all members static. Game thread only.

#include "DialogFactory/Dialog.h"
#include "DialogFactory/ResultValues.h"

class LuckFlipDialog : public Dialog {
public:
    static void Show(int baseScore, int springMul, int bombMul, int doubleMul, int grabMul,
                     int leftSex, int rightSex, int mySex, int lordSeat, int leftScore,
                     int rightScore, int myScore, int leftGold, int myGold, int rightGold,
                     Dialog::Callback callback);
    static void Show(const ResultValues& values, Dialog::Callback callback);

    static eng::Vec2 middlePos(float x, float y);
    static bool isOpen();

    // The immunity refund: gives back `lost` gold (the hand's loss, any size up to the
    // record's range) and saves. 0 when credited, -1 when refused (nothing to give back, no
    // record, or the save failed); the medal is shown only on 0.
    static int refundLoss(long long lost);

    static int m_baseScore;
    static int m_playerWinCount;  // the human's score of the hand
    static int m_additionalCount;

    static constexpr const char* kLayerName = "luckfliplayer";
    static constexpr const char* kPanelName = "luckflipbg";
    static constexpr float kLeft = 109;
    static constexpr float kTop = 89;
    static constexpr const char* kCardName = "turn_sprte_name";  // + 1..5
    static constexpr const char* kDetailButton = "detailbtn";
    static constexpr const char* kCloseButton = "closebtn";
    static constexpr int kTitleTag = 101;
    static constexpr int kBuyAllTag = 102;
    static constexpr int kHintTag = 103;
    static constexpr int kBuyTipTag = 104;
    static constexpr int kContinueTag = 105;  // the default, shown after the flip
    static constexpr int kPriceTag = 106;
    static constexpr int kScoreTag = 107;
    static constexpr int kAmountTag = 100;
};
