#pragma once
// The missions page ("missonlayer"): a list of rows, three fixed rewards kept in the
// preferences (1 the broke-gold relief, 2 the first endgame pass, 3 the first lucky flip) and
// the first unclaimed task of each of the match engine's four task chains. A claimed task row
// is replaced in place by the next task of its chain. Every grant is checked against its source
// when the button is pressed, so a second press (even in the same frame) grants nothing. All
// members static; the node pointers are valid only while the page is open. Game thread only.

#include "DialogFactory/Dialog.h"

namespace eng {
class Label;
class ListView;
}  // namespace eng

class MissionDialog : public Dialog {
public:
    // The back button and key close the page and run the callback.
    static void Show(Dialog::Callback callback);
    // Adds rows at index (-1 appends): with claimedId 0 the fixed rows and every chain's row,
    // otherwise only the next row of claimedId's chain. True when a task row was added.
    static bool ShowMission(int index, int claimedId);
    // One row; ids outside the table add nothing.
    static void addMission(int id, int iconType, int progress, int index);
    // The go-play button: endgame level 1 (1) or a quick game (0) from the lobby.
    static void playGame(int endgame);
    // Whether some row could be collected now (the lobby's red dot).
    static bool haveMissionCompelete();
    // The collect button of a row: grants the reward when its source still allows it.
    static void collect(int id);
    // Whether the relief can be taken now: fewer than two taken today and gold below 500.
    static bool reliefOpen();

    static eng::Label* moneyLb;
    static int missionCount;

    // The chain an id belongs to (0..3), -1 for ids outside every chain.
    static int chainOf(int id);
    // The target and gold reward of a row id; 0 for ids outside the table.
    static int targetOf(int id);
    static int rewardOf(int id);

    static constexpr const char* kLayerName = "missonlayer";
    static constexpr const char* kBackButton = "backbtn";
    static constexpr const char* kPlusButton = "plusbtn";
    static constexpr const char* kButtonName = "rowbtn";
    static constexpr const char* kProgressName = "progress";
    static constexpr int kListTag = 2;
    static constexpr int kReliefGold = 500;  // the relief is open below this
    static constexpr int kReliefReward = 2000;
    static constexpr int kReliefPerDay = 2;
};
