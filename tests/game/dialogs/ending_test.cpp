/*
 * Checks what the player can do once a level has ended: retry, go on, leave, pay the entry, read
 * the walkthrough or buy it. A test writes level states and gold first, opens a dialog, lets it
 * settle, then presses buttons by node path. Results are read from callback counters and from
 * which layers remain in the scene. Tests that loop over cases swap the scene or zero the counters
 * between rounds, so one case does not leak into the next.
 */
#include <functional>

#include "DialogFactory/EndTipDialog.h"
#include "DialogFactory/EndingOver.h"
#include "DialogFactory/EndingPackDialog.h"
#include "DialogFactory/PlayOrderDialog.h"
#include "DialogFactory/ToastDialog.h"
#include "MainScene.h"
#include "SingleGame.h"
#include "dialog_fixture.h"
#include "engine/event/event.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"
#include "platform/desktop_host.h"

namespace {

// Level states of the record: 0 locked, 1 open, 2 passed.
void setLevel(int room, int state) {
    // The state is written to the current game, not the scene, and reset() does not put it back.
    // Each case therefore sets the levels it depends on.
    ddzProject::currentGame()->SetOpenAndClosePlayMode(room, state);
}

// Retry and next have counters of their own, apart from the inherited m_calls, so a test can tell
// which button reported.
class EndingTest : public DialogFixture {
protected:
    // The handler is static and the purchase test's one refers to a local variable, so it must not
    // outlive the test.
    ~EndingTest() override { platform::DesktopHost::setPurchaseHandler(nullptr); }
    static std::string over(const std::string& rest) {
        return std::string("endingoverlayer/endingoverbg/") + rest;
    }
    void openOver(int passed, int room) {
        // Counters start from zero on each opening, which lets every case expect exactly 0 or 1.
        m_retries = m_nexts = 0;
        EndingOver::Show(
            passed, room, [this](eng::Node*) { ++m_retries; }, [this](eng::Node*) { ++m_nexts; });
        advance(0.3);
    }
    // Drops whatever dialog is still open together with its scene, without going through its
    // buttons.
    void reset() {
        eng::Director::getInstance().replaceScene(eng::Scene::create());
        frames(2);
    }
    int m_retries = 0;
    int m_nexts = 0;
};

}  // namespace

TEST_F(EndingTest, TheResultShowsPassOrFailAndWhetherTheNextLevelIsOpen) {
    struct Case {
        int passed, room, nextState;
        const char* words;
        bool nextEnabled;
    };
    const Case cases[] = {
        {1, 4010, 1, "img_ddz_cj_cg_zi.png", true},
        {0, 4050, 0, "img_ddz_cj_sb_zi.png", false},
        {1, 4100, 1, "img_ddz_cj_cg_zi.png", false},  // the last level has no next
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        // Levels are 10 apart, so 4010 is followed by 4020. For 4100 the sum is 4110, past the
        // last level, and nothing is set.
        if (c.room + 10 <= 4100) setLevel(c.room + 10, c.nextState);
        openOver(c.passed, c.room);
        EXPECT_EQ(frame(over("words")), c.words);
        auto* next = dynamic_cast<eng::Widget*>(node(over(EndingOver::kNextButton)));
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->isTouchEnabled(), c.nextEnabled);
        const std::string caption = frame(over(EndingOver::kNextButton) + "/caption");
        EXPECT_EQ(caption, c.nextEnabled ? "img_ddz_cj_zi_xygq.png" : "img_ddz_cj_zi_xygq_hui.png");
        // The tap goes to the button's place even when it is disabled; then it must count nothing
        // and leave the overlay up.
        tap(centreOf(next));
        EXPECT_EQ(m_nexts, c.nextEnabled ? 1 : 0);
        EXPECT_EQ(layer(EndingOver::kLayerName) != nullptr, !c.nextEnabled);
        // Where next was enabled the overlay is already gone, so this key matters for the disabled
        // cases: it must not close the result.
        backKey();
        EXPECT_EQ(layer(EndingOver::kLayerName) != nullptr, !c.nextEnabled) << "back is taken";
        reset();
    }
}

TEST_F(EndingTest, PlayingAgainAsksTheEntryTipOnlyWhereTheLevelCharges) {
    // Plenty of gold keeps the tip's own check, which needs 500, from blocking the confirm.
    setGold(5000);
    struct Case {
        int room, state;
        bool tip;
    };
    // Levels 1 and 2 never ask; later ones ask until they are passed.
    for (const Case& c :
         {Case{4010, 1, false}, Case{4020, 1, false}, Case{4030, 1, true}, Case{4030, 2, false}}) {
        // The state is added as a last digit, 40301 against 40302, to tell the two cases of room
        // 4030 apart.
        SCOPED_TRACE(c.room * 10 + c.state);
        setLevel(c.room, c.state);
        openOver(0, c.room);
        tapNode(over(EndingOver::kRetryButton));
        EXPECT_EQ(layer(EndingOver::kLayerName), nullptr);
        EXPECT_EQ(EndTipDialog::isOpen(), c.tip);
        if (c.tip) {
            // The retry is held back while the tip is open and reported only after the confirm.
            // Without a tip it has been reported already.
            EXPECT_EQ(m_retries, 0);
            advance(0.3);
            tapNode(std::string("exitlayer/exitbg/") + EndTipDialog::kConfirmButton);
        }
        EXPECT_EQ(m_retries, 1);
        reset();
    }
}

TEST_F(EndingTest, TheNextLevelAsksTheTipWhileTheOneAfterItIsLocked) {
    setGold(5000);
    struct Case {
        int room, afterNextState;
        bool tip;
    };
    // From 4010 the next level is 4020, which does not ask even with 4030 locked. From 4020 it is
    // 4030, which asks while 4040 is locked and stops asking once 4040 is open.
    for (const Case& c : {Case{4010, 0, false}, Case{4020, 0, true}, Case{4020, 1, false}}) {
        SCOPED_TRACE(c.room);
        // The next level has to be open, or its button would be disabled and the tap would do
        // nothing.
        setLevel(c.room + 10, 1);
        setLevel(c.room + 20, c.afterNextState);
        openOver(1, c.room);
        tapNode(over(EndingOver::kNextButton));
        EXPECT_EQ(EndTipDialog::isOpen(), c.tip);
        if (c.tip) {
            advance(0.3);
            tapNode(std::string("exitlayer/exitbg/") + EndTipDialog::kConfirmButton);
        }
        EXPECT_EQ(m_nexts, 1);
        EXPECT_EQ(m_retries, 0);
        reset();
    }
}

TEST_F(EndingTest, LevelListAndCloseLeaveForTheLobby) {
    for (const char* button : {EndingOver::kListButton, EndingOver::kCloseButton}) {
        SCOPED_TRACE(button);
        openOver(1, 4010);
        tapNode(over(button));
        frames(2);
        EXPECT_TRUE(inLobby());
        EXPECT_EQ(m_retries + m_nexts, 0);
        // The lobby is now the running scene; the second button must start from an empty one
        // again.
        reset();
    }
}

TEST_F(EndingTest, TheEntryTipRefusesALevelWithoutEnoughGold) {
    // One below the entry limit; the second half repeats the confirm with exactly 500.
    setGold(499);
    EndTipDialog::Show(counting());
    EndTipDialog::Show(counting());  // open once
    advance(0.3);
    tapNode(std::string("exitlayer/exitbg/") + EndTipDialog::kConfirmButton);
    EXPECT_EQ(m_calls, 0) << "the level is not entered";
    EXPECT_NE(layer(ToastDialog::kLayerName), nullptr) << "the player is told why";
    // A single confirm leaves no tip open, so the second Show did not stack another one.
    EXPECT_FALSE(EndTipDialog::isOpen());

    setGold(500);
    // notEnoughGold() gives 1 here, in the case where the confirm enters the level.
    EXPECT_EQ(EndTipDialog::notEnoughGold(), 1);
    EndTipDialog::Show(counting());
    advance(0.3);
    tapNode(std::string("exitlayer/exitbg/") + EndTipDialog::kConfirmButton);
    EXPECT_EQ(m_calls, 1);
}

TEST_F(EndingTest, CancellingTheTipFromTheTableGoesBackToTheLevelList) {
    // From the table (no lobby under it): cancel and the back key both lead to the lobby.
    for (bool key : {false, true}) {
        SCOPED_TRACE(key);
        // The round before ended in the lobby, where cancelling only closes the tip, so an empty
        // scene has to replace it.
        reset();
        EndTipDialog::Show(counting());
        advance(0.3);
        if (key) {
            backKey();
        } else {
            tapNode(std::string("exitlayer/exitbg/") + EndTipDialog::kCancelButton);
        }
        frames(2);
        EXPECT_TRUE(inLobby());
        EXPECT_FALSE(EndTipDialog::isOpen());
    }
    // From the lobby it only closes.
    EndTipDialog::Show(counting());
    advance(0.3);
    // There is no reset after the loop, so this is the lobby the last round led to. The same
    // pointer after the cancel shows that no new scene was started.
    eng::Scene* lobby = scene();
    tapNode(std::string("exitlayer/exitbg/") + EndTipDialog::kCancelButton);
    frames(2);
    EXPECT_EQ(scene(), lobby);
    EXPECT_EQ(m_calls, 0);
}

TEST_F(EndingTest, TheWalkthroughLaysOutTheWinningLine) {
    PlayOrderDialog::Show(1, counting());
    advance(0.3);
    auto* view = dynamic_cast<eng::ScrollView*>(
        node(std::string("playorderlayer/playorderbg/") + PlayOrderDialog::kScrollName));
    ASSERT_NE(view, nullptr);
    // Level 1: 5 cards, arrow, 6 cards, arrow, 1 card, arrow, 4 cards.
    struct Card {
        const char* name;
        float x;
    };
    // The first digit of a name is the group and the second the card within it, both from 0:
    // count15 is the sixth card of the second group.
    for (const Card& c :
         {Card{"count00", 93}, Card{"count01", 123}, Card{"count04", 228}, Card{"count10", 379},
          Card{"count15", 554}, Card{"count30", 856}, Card{"count33", 961}}) {
        eng::Node* card = view->getChildByName(c.name);
        ASSERT_NE(card, nullptr) << c.name;
        EXPECT_FLOAT_EQ(card->getPositionX(), c.x) << c.name;
    }
    EXPECT_EQ(view->getChildByName("count20"), nullptr) << "a single card mid-line is unnamed";
    int arrows = 0;
    // rfind with position 0 matches only at the start of the name, and each match adds 1.
    for (eng::Node* n : view->getInnerContainer()->getChildren())
        arrows += n->getName().rfind("arrow", 0) == 0;
    EXPECT_EQ(arrows, 3);
    // The content ends 93 after the last card's position, the same distance as the first card has
    // from the left: 961 + 93 = 1054.
    EXPECT_FLOAT_EQ(view->getInnerContainerSize().width, 961 + 93);

    backKey();
    EXPECT_EQ(m_calls, 1) << "closing resumes the table";
    EXPECT_EQ(layer(PlayOrderDialog::kLayerName), nullptr);

    PlayOrderDialog::Show(11, counting());
    advance(0.3);
    // The first dialog is closed, so its view pointer is stale and must be looked up again.
    view = dynamic_cast<eng::ScrollView*>(
        node(std::string("playorderlayer/playorderbg/") + PlayOrderDialog::kScrollName));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getInnerContainer()->getChildrenCount(), 0u) << "an unknown level is empty";
    tapNode(std::string("playorderlayer/playorderbg/") + PlayOrderDialog::kCloseButton);
    EXPECT_EQ(m_calls, 2);
}

TEST_F(EndingTest, TheWalkthroughPurchaseAsksTheHostAndWaitsForIt) {
    int bought = 0;
    platform::DesktopHost::setPurchaseHandler([&](int goods) { bought = goods; });
    int delivered = 0;
    EndingPackDialog::Show([&](eng::Node*) { ++delivered; }, counting());
    advance(0.3);
    tapNode(std::string("endingpacklayer/endingpackbg/") + EndingPackDialog::kBuyButton);
    EXPECT_EQ(bought, 6);
    EXPECT_NE(layer(EndingPackDialog::kLayerName), nullptr) << "open until the host answers";
    // Stands in for the host's answer. The goods are delivered but the dialog stays, which is why
    // the close button can still be pressed below.
    Dialog::doCallback();  // the host confirms
    EXPECT_EQ(delivered, 1);
    tapNode(std::string("endingpacklayer/endingpackbg/") + EndingPackDialog::kCloseButton);
    EXPECT_EQ(m_calls, 1);
    EXPECT_EQ(layer(EndingPackDialog::kLayerName), nullptr);
    // Closing must also drop the pending callback, otherwise a late answer would deliver goods to
    // a dialog that is gone.
    Dialog::doCallback();
    EXPECT_EQ(delivered, 1) << "a confirmation after the close reaches nothing";

    EndingPackDialog::Show(nullptr, counting());
    advance(0.3);
    backKey();
    EXPECT_EQ(m_calls, 2);
    EXPECT_EQ(layer(EndingPackDialog::kLayerName), nullptr);
}

TEST_F(EndingTest, AKeyHammeredInOneFrameClosesOnce) {
    struct Case {
        const char* what;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"walkthrough", [this] { PlayOrderDialog::Show(4, counting()); }},
        {"purchase", [this] { EndingPackDialog::Show(nullptr, counting()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_calls = 0;
        c.open();
        advance(0.3);
        eng::Director& d = eng::Director::getInstance();
        // All 200 key events are queued before a frame runs. The first press closes the dialog,
        // and the rest must neither call back again nor find another dialog in front.
        for (int i = 0; i < 100; ++i) {
            d.queueKey(eng::KeyCode::Back, true);
            d.queueKey(eng::KeyCode::Back, false);
        }
        frames(2);
        EXPECT_EQ(m_calls, 1);
        EXPECT_EQ(Dialog::frontDialog(), nullptr);
    }
}
