// The table's turns as a player meets them: bidding with its buttons, timers and multiples,
// refused plays, running out of time into hosting and back, pausing, leaving, the endgame
// clock, and input that should change nothing.
#include "DialogFactory/EndingOver.h"
#include "DialogFactory/GameOverDialog.h"
#include "DialogFactory/TipsDialog.h"
#include "DialogFactory/ToastDialog.h"
#include "MainScene.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/widget.h"
#include "table_fixture.h"

namespace {

std::string labelText(eng::Node* n) {
    auto* label = dynamic_cast<eng::Label*>(n);
    return label ? label->getString() : "(none)";
}

std::string timerText(int seat) {
    eng::Node* badge = findNodeForScript(eng::Director::getInstance().getRunningScene(),
                                         "GAME_TIMER" + std::to_string(seat));
    return badge && badge->isVisible() ? labelText(badge->getChildByTag(101)) : "(hidden)";
}

}  // namespace

class TableFlow : public TableFixture {
protected:
    // The first hand of a new player: the human bids first. Runs until the bid buttons show.
    void toHumanBid() {
        open(1010);
        ASSERT_TRUE(runUntil([&] { return visible("jdzbtn"); }, 20)) << "no bid buttons";
    }
    // Level 1: the human is the landlord and leads at once.
    void toHumanLead() {
        open(1);
        ASSERT_TRUE(runUntil([&] { return visible("playcardbtn"); }, 5)) << "no play buttons";
    }
    eng::Vec2 cardPoint(size_t i) {
        CardSprite* c = table()->m_HandCards.at(i);
        // The strip of the card its right neighbour leaves uncovered.
        return c->convertToWorldSpace(eng::Vec2(0, 0)) + eng::Vec2(-40, -40);
    }
    eng::Node* beishu() {
        eng::Node* bar = table()->roomBarPicture();
        return bar ? bar->getChildByName("beishu") : nullptr;
    }
};

// The bid turn: two buttons beside the timer; a call doubles the multiple, a pass moves the
// turn on; a bid left to run out counts as a pass and hosts the human.
TEST_F(TableFlow, BiddingButtonsTimersAndMultiples) {
    enum class Act { Call, Pass, RunOut };
    struct Case {
        Act act;
        const char* what;
    };
    for (const Case& c :
         {Case{Act::Call, "call"}, Case{Act::Pass, "pass"}, Case{Act::RunOut, "run out"}}) {
        SCOPED_TRACE(c.what);
        toHumanBid();
        GameScene* t = table();
        EXPECT_TRUE(visible("bjdzbtn"));
        EXPECT_EQ(find("jdzbtn")->getPosition(), t->getUserTimerPos(2, 2));
        EXPECT_EQ(find("bjdzbtn")->getPosition(), t->getUserTimerPos(1, 2));
        EXPECT_EQ(find("GAME_TIMER1")->getPosition(), t->getUserTimerPos(0, 2));
        EXPECT_EQ(timerText(1), "10");
        advance(3.0);
        EXPECT_EQ(timerText(1), "7") << "the turn timer counts the seconds";
        const int multipleBefore = ddzProject::GetCurrentMultiples();
        if (c.act == Act::Call) {
            tap("jdzbtn");
            EXPECT_EQ(ddzProject::GetCurrentMultiples(), 2 * multipleBefore);
            EXPECT_EQ(t->m_nCalledFlag, 1);
            EXPECT_FALSE(t->m_bHosting);
        } else if (c.act == Act::Pass) {
            tap("bjdzbtn");
            EXPECT_EQ(ddzProject::GetCurrentMultiples(), multipleBefore);
            EXPECT_EQ(t->m_nCalledFlag, -1);
            EXPECT_EQ(t->m_nTurnSeat, 2);
            EXPECT_EQ(timerText(2), "10") << "the next seat's timer starts";
            EXPECT_FALSE(t->m_bHosting);
        } else {
            advance(7.1);
            EXPECT_EQ(t->m_nCalledFlag, -1);
            EXPECT_TRUE(t->m_bHosting) << "a turn that runs out hosts the human";
            EXPECT_TRUE(visible("HOSTING_BG"));
        }
        EXPECT_EQ(find("jdzbtn"), nullptr);
        EXPECT_EQ(find("bjdzbtn"), nullptr);
        EXPECT_EQ(timerText(1), "(hidden)");
        EXPECT_TRUE(visible("CALL_INFO1")) << "the human's bid is shown";
        if (c.act == Act::Call) {
            // The new multiple flies to the room bar and is written there when it lands (a
            // grab by the next seats restarts the flight with the newer value).
            EXPECT_TRUE(runUntil(
                [&] {
                    return labelText(beishu()) == std::to_string(ddzProject::GetCurrentMultiples());
                },
                8.0));
        }
        // The bidding goes on to a landlord (or a new deal) without the human's buttons
        // standing around.
        ASSERT_TRUE(runUntil(
            [&] {
                return t->m_nState == STATE_DOUBLE || t->m_nState == STATE_PLAY ||
                       visible("jdzbtn") || visible("qdzbtn");
            },
            15));
    }
}

// A selection the rules refuse plays nothing: the hand, the turn and the buttons stay, and
// the player is told.
TEST_F(TableFlow, RefusedPlayChangesNothingAndShowsTheTip) {
    toHumanLead();
    GameScene* t = table();
    const size_t n = t->m_HandCards.size();
    // The highest and the lowest card: never a play of two cards (a rocket needs both jokers,
    // and the level deals no pair of jokers with a 3 beside them as the lowest card).
    tapAt(cardPoint(0));
    tapAt(t->m_HandCards.back()->convertToWorldSpace(eng::Vec2(0, 0)));
    advance(0.2);
    ASSERT_EQ(t->m_HandCards.front()->isSelected() + t->m_HandCards.back()->isSelected(), 2);
    ASSERT_NE(t->m_HandCards.front()->getCardValue(), t->m_HandCards.back()->getCardValue());
    tap("playcardbtn");
    EXPECT_EQ(t->m_HandCards.size(), n);
    EXPECT_EQ(ddzProject::GetCardsCount(1), static_cast<int>(n));
    EXPECT_EQ(ddzProject::GetWhoCurrentPlay(), 1);
    EXPECT_TRUE(t->m_MyOutCards.empty());
    EXPECT_TRUE(visible("playcardbtn"));
    EXPECT_NE(scene()->getChildByName(ToastDialog::kLayerName), nullptr) << "the tip shows";
}

// The human's play turn runs out: the lowest card is played for him and he is hosted; the
// cancel button gives the next turn back to him.
TEST_F(TableFlow, TimeOutIntoHostingAndBack) {
    toHumanLead();
    GameScene* t = table();
    const int n = ddzProject::GetCardsCount(1);
    const std::pair<int, int> lowest{t->m_HandCards.back()->getCardColor(),
                                     t->m_HandCards.back()->getCardValue()};
    advance(20.1);
    ASSERT_EQ(ddzProject::GetCardsCount(1), n - 1);
    ASSERT_EQ(t->m_MyOutCards.size(), 1u);
    EXPECT_EQ(nodeCards(t->m_MyOutCards).front(), lowest);
    EXPECT_TRUE(t->m_bHosting);
    EXPECT_TRUE(visible("HOSTING_BG"));
    EXPECT_EQ(find("playcardbtn"), nullptr);

    tap("qxtgbtn");
    EXPECT_FALSE(t->m_bHosting);
    EXPECT_FALSE(visible("HOSTING_BG"));
    // The next turn of the human is his own again (unless the level ends first).
    ASSERT_TRUE(runUntil(
        [&] {
            return visible("playcardbtn") || visible("ybqbtn") ||
                   ddzProject::CheckCurrentPlayEnd() != -1;
        },
        30));
    if (ddzProject::CheckCurrentPlayEnd() == -1) {
        EXPECT_EQ(ddzProject::GetCardsCount(1), n - 1);
    }
}

// While paused no timer moves: not the turn, not the level clock; resuming restarts them.
TEST_F(TableFlow, PauseStopsEveryTimerAndResumeRestartsThem) {
    toHumanLead();
    GameScene* t = table();
    advance(2.0);
    const int turn = t->m_nCountDown, clock = t->m_nEndingTime;
    t->pauseAndResumeGame(true);
    advance(30.0);
    EXPECT_EQ(t->m_nCountDown, turn);
    EXPECT_EQ(t->m_nEndingTime, clock);
    EXPECT_EQ(ddzProject::GetWhoCurrentPlay(), 1);
    EXPECT_FALSE(t->m_bHosting);
    t->pauseAndResumeGame(false);
    advance(1.0);
    EXPECT_EQ(t->m_nCountDown, turn - 1);
    EXPECT_EQ(t->m_nEndingTime, clock - 1);
}

// Leaving mid-hand asks once and, confirmed, charges the abandoned hand once.
TEST_F(TableFlow, LeavingMidHandChargesTheAbortOnce) {
    toHumanBid();
    const int plays = playCount();
    const int before = gold();
    // A key pressed a hundred times in one frame: the question opens and closes with the key,
    // never twice at once.
    key(eng::KeyCode::Back, 100);
    int dialogs = 0;
    for (eng::Node* n : scene()->getChildren()) dialogs += n->getName() == TipsDialog::kLayerName;
    EXPECT_LE(dialogs, 1);
    if (dialogs == 0) key(eng::KeyCode::Back);
    ASSERT_NE(scene()->getChildByName(TipsDialog::kLayerName), nullptr);
    advance(0.5);
    // Confirmed twice before the scene can change.
    const eng::Vec2 confirm = centreOf(find("confirm"));
    eng::Director& d = eng::Director::getInstance();
    for (int i = 0; i < 2; ++i) {
        d.queueTouch(eng::TouchPhase::Began, confirm);
        d.queueTouch(eng::TouchPhase::Ended, confirm);
    }
    frame();
    frame();
    EXPECT_EQ(playCount(), plays + 1);
    EXPECT_LT(gold(), before);
    EXPECT_NE(scene()->getChildByName(MainScene::kLayerName), nullptr);
    EXPECT_EQ(recordOnDisk(), recordInMemory());
}

// Between hands (the result on screen) the back key leaves nothing and charges nothing.
TEST_F(TableFlow, BackKeyBetweenHandsDoesNothing) {
    GameScene::setAutoPlay(true);
    open(1010);
    ASSERT_TRUE(runUntil([&] { return scene()->getChildByName(GameOverDialog::kLayerName); }, 400));
    const int plays = playCount();
    const int before = gold();
    key(eng::KeyCode::Back);
    advance(0.5);
    EXPECT_EQ(scene()->getChildByName(TipsDialog::kLayerName), nullptr);
    EXPECT_NE(table(), nullptr);
    EXPECT_EQ(playCount(), plays);
    EXPECT_EQ(gold(), before);
}

// The level clock at zero stops the hand before the lost result: nobody plays on, the human
// is not hosted, and no second result follows.
TEST_F(TableFlow, EndgameClockStopsTheHandBeforeTheLostResult) {
    openAllLevels();
    int results = 0, lastWinner = -2;
    GameScene::setHandResultHook([&](int, int winner, int) {
        ++results;
        lastWinner = winner;
    });
    open(3);  // a level with an entry fee
    ASSERT_TRUE(runUntil([&] { return visible("playcardbtn"); }, 5));
    GameScene* t = table();
    const int plays = playCount();
    t->m_nEndingTime = 2;
    advance(2.1);
    ASSERT_EQ(results, 1);
    EXPECT_EQ(lastWinner, 0);
    EXPECT_TRUE(t->isHandLostOnTime());
    EXPECT_NE(scene()->getChildByName(EndingOver::kLayerName), nullptr);
    EXPECT_EQ(recordOnDisk(), recordInMemory()) << "the stopped hand is saved";
    const auto hands =
        std::vector<size_t>{matchHand(0).size(), matchHand(1).size(), matchHand(2).size()};
    advance(60.0);
    EXPECT_EQ(results, 1);
    EXPECT_EQ(playCount(), plays);
    EXPECT_EQ(hands,
              (std::vector<size_t>{matchHand(0).size(), matchHand(1).size(), matchHand(2).size()}));
    EXPECT_FALSE(t->m_bHosting);
    EXPECT_EQ(find("playcardbtn"), nullptr);
    key(eng::KeyCode::Back);
    EXPECT_EQ(scene()->getChildByName(TipsDialog::kLayerName), nullptr) << "no hand to leave";
}

// A level the record refuses is not dealt: the lobby's endgame list with the gold tip.
TEST_F(TableFlow, RefusedLevelGoesBackToTheLobby) {
    open(5);  // closed for a new player
    advance(1.2);
    EXPECT_NE(scene()->getChildByName(MainScene::kLayerName), nullptr);
    EXPECT_NE(scene()->getChildByName(ToastDialog::kLayerName), nullptr);
    EXPECT_EQ(ddzProject::GetCardsCount(1), 0) << "nothing dealt";
}

// Taps outside cards and buttons, drags leaving the window, taps during the deal and during a
// dialog's pop-in, and a key pressed a hundred times: nothing crashes and nothing is played.
TEST_F(TableFlow, BadInputChangesNothing) {
    open(1010);
    eng::Director& d = eng::Director::getInstance();
    // During the deal.
    for (int i = 0; i < 20; ++i) {
        tapAt(eng::Vec2(480, 85));
        tapAt(eng::Vec2(float(i * 50), float(i * 30)));
    }
    ASSERT_TRUE(runUntil([&] { return visible("jdzbtn"); }, 20));
    EXPECT_EQ(table()->m_nState, STATE_CALL_LORD);
    // A drag that leaves the window, a tap on the empty table and far outside it.
    d.queueTouch(eng::TouchPhase::Began, eng::Vec2(100, 85));
    frame();
    for (float x = 100; x < 1400; x += 100) {
        d.queueTouch(eng::TouchPhase::Moved, eng::Vec2(x, 85 - x / 10));
        frame();
    }
    d.queueTouch(eng::TouchPhase::Ended, eng::Vec2(1400, -60));
    frame();
    tapAt(eng::Vec2(480, 400));
    tapAt(eng::Vec2(-500, 5000));
    EXPECT_EQ(ddzProject::GetCardsCount(1), 17);
    EXPECT_TRUE(visible("jdzbtn"));
    // The leave question pops in; taps under it reach nothing of the table.
    auto raised = [&] {
        std::vector<bool> r;
        for (CardSprite* c : table()->m_HandCards) r.push_back(c->isSelected());
        return r;
    };
    const std::vector<bool> before = raised();
    key(eng::KeyCode::Back, 101);
    ASSERT_NE(scene()->getChildByName(TipsDialog::kLayerName), nullptr);
    tapAt(eng::Vec2(480, 85));
    tapAt(eng::Vec2(100, 600));
    EXPECT_EQ(table()->m_nCalledFlag, -1);
    EXPECT_EQ(raised(), before) << "the dialog took the taps";
    tap("cancel");
    EXPECT_EQ(scene()->getChildByName(TipsDialog::kLayerName), nullptr);
    EXPECT_TRUE(visible("jdzbtn"));
}

// A hand started again in the middle of its deal (a result's callback arriving twice, say)
// runs one deal: one set of bottom cards, one hand of 17, one bidding turn.
TEST_F(TableFlow, AHandStartedTwiceDealsOnce) {
    open(1010);
    advance(2.0);
    GameScene* t = table();
    t->NewGameStart2();
    advance(0.3);
    t->NewGameStart2();
    ASSERT_TRUE(runUntil([&] { return visible("jdzbtn"); }, 20));
    advance(0.5);
    EXPECT_EQ(t->m_DeckSprites.size(), 3u);
    EXPECT_EQ(t->m_HandCards.size(), 17u);
    EXPECT_EQ(nodeCards(t->m_HandCards), matchHand(1));
    int decks = 0;
    for (eng::Node* n : t->getChildren())
        decks += n->getLocalZOrder() < 42 && n->getName().empty() &&
                 dynamic_cast<eng::Sprite*>(n) != nullptr && n->isVisible() &&
                 n->getScale() < 0.7f && n->getScale() > 0.6f;
    EXPECT_EQ(decks, 3) << "only the three bottom cards of one deal remain";
    EXPECT_EQ(t->m_nState, STATE_CALL_LORD);
    EXPECT_EQ(t->m_nTurnSeat, 1);
}

// The room entry check: a room that does not admit the gold hands the player to the first
// room of its family that does, with the tip; with no such room, back to the lobby.
TEST_F(TableFlow, RoomEntryCheckMovesToARoomThatAdmitsTheGold) {
    struct Case {
        int room, gold, expected;  // expected 0: the lobby
    };
    const Case cases[] = {
        {1010, 20000, 1020}, {1040, 5000, 1010},  {1030, 70000, 1040},
        {8002, 5000, 8001},  {8001, 60000, 8002}, {1010, 300, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.room) + " with " + std::to_string(c.gold));
        ddzProject::manager_DataEntryTryGold(static_cast<int64_t>(c.gold) - gold());
        ASSERT_EQ(gold(), c.gold);
        open(c.room);
        advance(1.2);
        if (c.expected == 0) {
            EXPECT_NE(scene()->getChildByName(MainScene::kLayerName), nullptr);
            continue;
        }
        ASSERT_NE(table(), nullptr);
        EXPECT_EQ(table()->m_nModeId, c.expected);
        ddzModeToDoCheckInfo info{};
        ddzProject::getGameInfo(c.expected, &info);
        EXPECT_EQ(table()->m_nRoomBaseScore, info.m_nBaseScore);
        EXPECT_NE(scene()->getChildByName(ToastDialog::kLayerName), nullptr) << "the tip shows";
        auto* picture =
            dynamic_cast<eng::Sprite*>(table()->roomBarPicture()->getChildByName("GUNKANAME"));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getSpriteFrame(),
                  eng::Director::getInstance().getSpriteFrameCache().getSpriteFrameByName(
                      "img_guanka_" + std::to_string(c.expected) + ".png"));
    }
}
