// Choosing where to play: quick play's room for the player's gold, the room lists' gold
// limits and labels, the endgame ladder with its locks and entry tip, and taps that must not
// enter twice.
#include "DialogFactory/EndTipDialog.h"
#include "DialogFactory/TipsDialog.h"
#include "DialogFactory/ToastDialog.h"
#include "YInternationWords.h"
#include "engine/text/label.h"
#include "engine/ui/widget.h"
#include "lobby_fixture.h"

namespace {

std::string labelText(eng::Node* n) {
    auto* label = dynamic_cast<eng::Label*>(n);
    return label ? label->getString() : "(none)";
}

std::string word(const char* key) { return YInternationWords::chineseWord(key); }

}  // namespace

class LobbyRooms : public LobbyFixture {};

// Quick play enters the cheapest room whose limits hold the gold (inclusive), in the mode of
// the list on screen or, from the main view, of the last room played.
TEST_F(LobbyRooms, QuickPlayPicksTheCheapestRoomThatFits) {
    struct Case {
        int gold;
        int view;      // 0 main, 1 standard list, 2 wildcard list
        int lastGame;  // the remembered mode: 0 standard, 1 wildcard
        int room;      // 0: none, the lobby stays with the gold tip
    };
    const Case cases[] = {
        {7000, 0, 0, 1010},  {8000, 0, 0, 1010},  {8001, 0, 0, 1020},  {25000, 0, 0, 1020},
        {25001, 0, 0, 1030}, {60001, 1, 0, 1040}, {499, 0, 0, 0},      {500, 0, 0, 1010},
        {20000, 2, 0, 8001}, {50001, 2, 0, 8002}, {30000, 0, 1, 8001}, {30000, 1, 1, 1030},
        {499, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("gold " + std::to_string(c.gold) + " view " + std::to_string(c.view) +
                     " last " + std::to_string(c.lastGame));
        setGold(c.gold);
        PersonData::getInstance()->setLastPlayGame(float(c.lastGame));
        openLobby(c.view);
        advance(0.5);  // past the entry pop-ups
        ASSERT_EQ(lobby()->currentView(), c.view);
        if (hasLayer(TipsDialog::kLayerName)) tap("confirm");  // the broke-gold tip
        tap(MainScene::kQuickPlay);
        frame();
        EXPECT_EQ(tableMode(), c.room);
        if (c.room == 0) {
            EXPECT_NE(lobby(), nullptr);
            EXPECT_TRUE(hasLayer(ToastDialog::kLayerName)) << "the gold tip";
            EXPECT_FLOAT_EQ(find(MainScene::kQuickPlay)->getScale(), 1.0f)
                << "the button does not stay pressed";
        } else {
            EXPECT_EQ(PersonData::getInstance()->getLastPlayGame(), c.room > 8000 ? 1 : 0);
        }
    }
}

// A room button with the gold outside its limits keeps the lobby: too little gives the gold
// toast, too much the tip to go higher; inside them it opens the table of that room.
TEST_F(LobbyRooms, RoomButtonsCheckTheGoldLimits) {
    struct Case {
        int view;
        int tag;
        int gold;
        int room;           // entered, or 0
        const char* layer;  // the tip shown when not entered
    };
    const Case cases[] = {
        {1, 1, 499, 0, ToastDialog::kLayerName},
        {1, 1, 8001, 0, TipsDialog::kLayerName},
        {1, 2, 25000, 1020, nullptr},
        {1, 3, 24999, 0, ToastDialog::kLayerName},
        {1, 4, 60000, 1040, nullptr},
        {1, 4, 900000, 1040, nullptr},
        {2, 1, 50001, 0, TipsDialog::kLayerName},
        {2, 2, 50000, 8002, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("list " + std::to_string(c.view) + " room " + std::to_string(c.tag) +
                     " gold " + std::to_string(c.gold));
        setGold(c.gold);
        openLobby(c.view);
        advance(0.5);
        const std::string list = c.view == 1 ? MainScene::kHappy : MainScene::kLaizi;
        tapNode(at(list + "/ROOM" + std::to_string(c.tag)));
        frame();
        EXPECT_EQ(tableMode(), c.room);
        if (c.layer != nullptr) {
            EXPECT_NE(lobby(), nullptr);
            EXPECT_TRUE(hasLayer(c.layer));
            EXPECT_EQ(gold(), c.gold) << "nothing charged";
        }
    }
}

// The limits written on the buttons, and the wildcard list's two centred rooms.
TEST_F(LobbyRooms, RoomLabelsAndTheWildcardLayout) {
    openLobby(1);
    struct Label {
        int tag;
        std::string limits;
        std::string base;
    };
    const Label labels[] = {
        {1, "5" + word("bai") + "-8" + word("qian") + word("coin"), "50"},
        {2, "6" + word("qian") + "-25000" + word("coin"), "100"},
        {3, "25000-6" + word("wan") + word("coin"), "200"},
        {4, "6" + word("wan") + word("beyond") + word("coin"), "300"},
    };
    for (const Label& l : labels) {
        eng::Node* b = at(std::string(MainScene::kHappy) + "/ROOM" + std::to_string(l.tag));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(labelText(b->getChildByTag(1)), l.limits);
        EXPECT_EQ(labelText(b->getChildByTag(2)), word("basescore") + l.base);
    }
    EXPECT_EQ(MainScene::changeGoldToString(12345),
              "1" + word("wan") + "2" + word("qian") + "3" + word("bai") + "45");

    backKey();
    lobby()->perverseClick();
    eng::Node* one = at(std::string(MainScene::kLaizi) + "/ROOM1");
    eng::Node* two = at(std::string(MainScene::kLaizi) + "/ROOM2");
    ASSERT_TRUE(one && two);
    EXPECT_FALSE(at(std::string(MainScene::kLaizi) + "/ROOM3")->isVisible());
    EXPECT_FALSE(at(std::string(MainScene::kLaizi) + "/ROOM4")->isVisible());
    const float w = one->getContentSize().width;
    EXPECT_FLOAT_EQ(two->getPositionX() - one->getPositionX(), w + 150);
    EXPECT_NEAR((one->getPositionX() + two->getPositionX()) / 2, 480, 1.0);
    EXPECT_EQ(labelText(one->getChildByTag(1)),
              "5" + word("bai") + "-5" + word("wan") + word("coin"));
}

// The ladder of a new player, after a first win and after a loss: the open level and those
// won below it, the locks; levels 1 and 2 open at once, a later one through the entry tip.
TEST_F(LobbyRooms, EndgameLadderLooksLocksAndEntry) {
    SingleGame* game = ddzProject::currentGame();
    auto looks = [&] {
        std::vector<int> v;
        for (int i = 1; i <= 10; ++i) v.push_back(lobby()->levelLook(i));
        return v;
    };
    openLobby(3);
    EXPECT_EQ(looks(), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(lobby()->currentView(), 3);

    // A locked level answers with the tip and stays.
    advance(0.5);
    tapNode(at(std::string(MainScene::kCrack) + "/LEVEL3"));
    EXPECT_TRUE(hasLayer(TipsDialog::kLayerName));
    EXPECT_EQ(tableMode(), 0);

    // The settlement after winning levels 1 and 2: each won level waits for its reward (3),
    // the next is open. A lost hand leaves the states as they are.
    game->SetOpenAndClosePlayMode(4010, 3);
    game->SetOpenAndClosePlayMode(4020, 3);
    game->SetOpenAndClosePlayMode(4030, 1);
    openLobby(3);
    EXPECT_EQ(looks(), (std::vector<int>{2, 2, 1, 0, 0, 0, 0, 0, 0, 0}));
    openLobby(3);  // after a loss in level 3: nothing changed
    EXPECT_EQ(looks(), (std::vector<int>{2, 2, 1, 0, 0, 0, 0, 0, 0, 0}));

    // Level 3 is entered through the tip, which charges the fee once.
    setGold(5000);
    advance(0.5);
    tapNode(at(std::string(MainScene::kCrack) + "/LEVEL3"));
    ASSERT_TRUE(hasLayer(EndTipDialog::kLayerName));
    EXPECT_EQ(tableMode(), 0);
    tap(EndTipDialog::kConfirmButton);
    frame();
    EXPECT_EQ(tableMode(), 4030);
    advance(3.0);  // the table enters the level as its hand starts
    EXPECT_EQ(gold(), 5000 - 500);

    // Level 2 is entered directly; every level won opens the last one's passed look.
    openLobby(3);
    advance(0.5);
    tapNode(at(std::string(MainScene::kCrack) + "/LEVEL2"));
    frame();
    EXPECT_EQ(tableMode(), 4020);
    EXPECT_FALSE(hasLayer(EndTipDialog::kLayerName));

    for (int id = 4010; id <= 4100; id += 10) game->SetOpenAndClosePlayMode(id, 2);
    game->SetOpenAndClosePlayMode(4110, 1);
    openLobby(3);
    EXPECT_EQ(looks(), (std::vector<int>(10, 2)));
}

// Two buttons pressed in one frame, or one pressed twice, build one table and charge once;
// a tap while the entry tip pops in reaches the tip, not the ladder under it.
TEST_F(LobbyRooms, TapsInOneFrameEnterOnce) {
    eng::Director& d = eng::Director::getInstance();
    setGold(7000);  // fits 1010 and 1020
    openLobby(1);
    advance(0.5);
    const eng::Vec2 a = centreOf(at(std::string(MainScene::kHappy) + "/ROOM1"));
    const eng::Vec2 b = centreOf(at(std::string(MainScene::kHappy) + "/ROOM2"));
    const eng::Vec2 q = centreOf(find(MainScene::kQuickPlay));
    for (const eng::Vec2 p : {a, b, q, a}) {
        d.queueTouch(eng::TouchPhase::Began, p);
        d.queueTouch(eng::TouchPhase::Ended, p);
    }
    frame();
    frame();
    EXPECT_EQ(tableMode(), 1010);

    ddzProject::currentGame()->SetOpenAndClosePlayMode(4030, 1);
    ddzProject::currentGame()->SetOpenAndClosePlayMode(4040, 1);
    setGold(2000);
    openLobby(3);
    advance(0.5);
    const eng::Vec2 l3 = centreOf(at(std::string(MainScene::kCrack) + "/LEVEL3"));
    const eng::Vec2 l4 = centreOf(at(std::string(MainScene::kCrack) + "/LEVEL4"));
    d.queueTouch(eng::TouchPhase::Began, l3);
    d.queueTouch(eng::TouchPhase::Ended, l3);
    d.queueTouch(eng::TouchPhase::Began, l4);
    d.queueTouch(eng::TouchPhase::Ended, l4);
    frame();
    ASSERT_TRUE(hasLayer(EndTipDialog::kLayerName));
    int tips = 0;
    for (eng::Node* n : scene()->getChildren()) tips += n->getName() == EndTipDialog::kLayerName;
    EXPECT_EQ(tips, 1) << "the modal tip takes the second tap";
    // Confirmed twice during its pop-in.
    eng::Node* confirm = find(EndTipDialog::kConfirmButton);
    ASSERT_NE(confirm, nullptr);
    const eng::Vec2 c = centreOf(confirm);
    for (int i = 0; i < 2; ++i) {
        d.queueTouch(eng::TouchPhase::Began, c);
        d.queueTouch(eng::TouchPhase::Ended, c);
    }
    frame();
    frame();
    EXPECT_EQ(tableMode(), 4030);
    advance(3.0);
    EXPECT_EQ(gold(), 2000 - 500) << "one fee";
}

// A scene change with an open-once dialog open frees it: the next lobby can open it again.
TEST_F(LobbyRooms, SceneChangeFreesAnOpenOnceDialog) {
    ddzProject::currentGame()->SetOpenAndClosePlayMode(4030, 1);
    setGold(2000);
    openLobby(3);
    advance(0.5);
    tapNode(at(std::string(MainScene::kCrack) + "/LEVEL3"));
    ASSERT_TRUE(EndTipDialog::isOpen());
    eng::Director::getInstance().replaceScene(MainScene::createScene(3));
    frame();
    EXPECT_FALSE(EndTipDialog::isOpen());
    advance(0.5);
    tapNode(at(std::string(MainScene::kCrack) + "/LEVEL3"));
    EXPECT_TRUE(hasLayer(EndTipDialog::kLayerName)) << "opens again after the scene change";
}
