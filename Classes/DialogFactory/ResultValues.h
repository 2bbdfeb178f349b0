#pragma once
// The settlement of one hand as the result dialogs show it, in the order the table passes the
// values (read from the facade's account of the hand).

#include <string>

struct ResultValues {
    int baseScore = 0;
    int springMul = 1;  // the spring multiple if above 1, else the anti-spring one
    int bombMul = 1;
    int doubleMul = 1;
    int grabMul = 1;
    int leftSex = 1;  // 1 male, 0 female
    int rightSex = 1;
    int mySex = 1;
    int lordSeat = 1;   // 0 left, 1 the human, 2 right
    int leftScore = 0;  // gold won, negative when lost
    int rightScore = 0;
    int myScore = 0;
    int leftGold = 0;  // gold after the hand
    int myGold = 0;
    int rightGold = 0;

    // The human won when his score is at least 1.
    bool won() const { return myScore >= 1; }
    int scoreOf(int seat) const { return seat == 0 ? leftScore : seat == 2 ? rightScore : myScore; }
    int goldOf(int seat) const { return seat == 0 ? leftGold : seat == 2 ? rightGold : myGold; }
    int sexOf(int seat) const { return seat == 0 ? leftSex : seat == 2 ? rightSex : mySex; }
};

// A score as the signed character maps draw it ("." is the minus cell, "/" the plus cell):
// "/300" for 300, ".300" for -300 and ".0" for 0.
std::string signedScoreText(int score);
