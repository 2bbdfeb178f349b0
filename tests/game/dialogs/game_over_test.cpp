/*
 * Exercises the overlay shown after a hand: its scores and title, its ten-second countdown to the
 * next hand, and where its buttons lead. The overlay is found by layer name in the running scene,
 * while the countdown is read through a static label pointer that has to be null again once the
 * overlay is gone. Callbacks land in m_calls, so a hand started twice, too early or from a removed
 * overlay shows up as a wrong count. Time moves only through the virtual clock, which makes the
 * second-by-second checks exact.
 */
#include "DialogFactory/DetialDialog.h"
#include "DialogFactory/GameOverDialog.h"
#include "DialogFactory/LuckFlipDialog.h"
#include "DialogFactory/TipsDialog.h"
#include "dialog_fixture.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"

namespace {

class GameOverTest : public DialogFixture {
protected:
    eng::Node* overlay() { return layer(GameOverDialog::kLayerName); }
    // Reads the static pointer rather than searching the scene, and gives "" when no overlay has
    // set it.
    std::string clock() {
        return GameOverDialog::pAlarmClockLB ? GameOverDialog::pAlarmClockLB->getString() : "";
    }
    // The character-map labels of the overlay, in building order.
    std::vector<std::string> scores() {
        // The overlay must be open, as its pointer is not checked. Only direct children count, and
        // the expected lists have three entries, so the countdown label must not be one of them.
        std::vector<std::string> out;
        for (eng::Node* n : overlay()->getChildren())
            if (auto* l = dynamic_cast<eng::Label*>(n)) out.push_back(l->getString());
        return out;
    }
};

}  // namespace

TEST_F(GameOverTest, ShowsTheHandsResultForEachSide) {
    struct Case {
        const char* what;
        ResultValues values;
        const char* title;
        bool luckButton;
        std::vector<std::string> scores;  // left, right, human
    };
    // In the score texts "/" stands before a gain and "." before a loss. lostHand(-300) gives the
    // left seat 600, shown as "/600", and the others -300, shown as ".300"; a 0 takes the loss
    // sign.
    const Case cases[] = {
        {"won as landlord", wonHand(300), "img_text_win.png", false, {".150", ".150", "/300"}},
        {"lost as farmer", lostHand(-300), "img_text_fail.png", true, {"/600", ".300", ".300"}},
        {"a score of 0 is a loss", lostHand(0), "img_text_fail.png", true, {".0", ".0", ".0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameOverDialog::Show(c.values, nullptr);
        frames(1);
        ASSERT_NE(overlay(), nullptr);
        EXPECT_EQ(static_cast<int>(overlay()->getOpacity()), 150);
        // The title is recognised by its frame name among all the sprites; a sprite without a
        // frame is passed over.
        bool titled = false;
        for (eng::Node* n : overlay()->getChildren())
            if (auto* s = dynamic_cast<eng::Sprite*>(n))
                titled |= s->getSpriteFrame() && s->getSpriteFrame()->name == c.title;
        EXPECT_TRUE(titled);
        EXPECT_EQ(overlay()->getChildByName(GameOverDialog::kLuckButton) != nullptr, c.luckButton);
        EXPECT_EQ(scores(), c.scores);
        EXPECT_EQ(clock(), "10");
        // The overlay must close before the next case, because Show is ignored while one is open.
        // This also covers a press with a null callback.
        tapNode(std::string(GameOverDialog::kLayerName) + "/" + GameOverDialog::kNextButton);
        EXPECT_EQ(overlay(), nullptr);
    }
}

TEST_F(GameOverTest, TheNextHandStartsByItselfAfterTenSeconds) {
    GameOverDialog::Show(lostHand(), counting());
    advance(1.0);
    EXPECT_EQ(clock(), "9") << "the digits show the seconds left";
    advance(8.0);
    EXPECT_EQ(clock(), "1");
    EXPECT_EQ(m_calls, 0);
    advance(1.0);
    EXPECT_EQ(m_calls, 1);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(GameOverDialog::pAlarmClockLB, nullptr);
    EXPECT_FALSE(GameOverDialog::isOpen());
    // Longer than a whole countdown, so a timer that restarted would be caught.
    advance(12.0);
    EXPECT_EQ(m_calls, 1) << "once only";
}

TEST_F(GameOverTest, TheCountdownWaitsWhileADialogIsOpenAboveIt) {
    GameOverDialog::Show(lostHand(), counting());
    advance(3.0);
    EXPECT_EQ(clock(), "7");
    TipsDialog::Show("offer", 24, nullptr, 1);  // e.g. a gift pack offered after the result
    // Seven seconds were left, so 15 would have run the countdown out had it not been paused.
    // Afterwards it goes on from 7: 6 more seconds show "1" and one more starts the hand.
    advance(15.0);
    EXPECT_EQ(m_calls, 0) << "no hand starts under the offer";
    EXPECT_EQ(clock(), "7");
    EXPECT_NE(overlay(), nullptr);
    tapNode("TIPS_LAYER/TIPS_BG/confirm");
    advance(6.0);
    EXPECT_EQ(clock(), "1");
    EXPECT_EQ(m_calls, 0);
    advance(1.0);
    EXPECT_EQ(m_calls, 1);
}

TEST_F(GameOverTest, ClosingTheOverlayCancelsItsCountdown) {
    // Details: the overlay goes, the details dialog has no timer.
    GameOverDialog::Show(lostHand(), counting());
    advance(2.0);
    tapNode(std::string(GameOverDialog::kLayerName) + "/" + GameOverDialog::kDetailButton);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_TRUE(DetialDialog::isOpen());
    // Well past the 8 seconds that were left; a timer surviving the overlay would have called back
    // by now.
    advance(20.0);
    EXPECT_EQ(m_calls, 0);
    advance(0.3);
    tapNode("detaillayer/detailbg/continuebtn");
    EXPECT_EQ(m_calls, 1) << "the details carry the same callback";

    // A scene change takes the overlay without a close path.
    GameOverDialog::Show(lostHand(), counting());
    advance(2.0);
    eng::Director::getInstance().replaceScene(eng::Scene::create());
    advance(20.0);
    EXPECT_EQ(m_calls, 1);
    // A pointer left behind would refer to a destroyed label, and a stale open state would make
    // the next Show do nothing.
    EXPECT_EQ(GameOverDialog::pAlarmClockLB, nullptr);
    EXPECT_FALSE(GameOverDialog::isOpen());
    GameOverDialog::Show(lostHand(), counting());
    frames(1);
    EXPECT_NE(overlay(), nullptr) << "it opens again";
}

TEST_F(GameOverTest, ButtonsLeadWhereThePlayerAsked) {
    GameOverDialog::Show(lostHand(), counting());
    GameOverDialog::Show(wonHand(), counting());  // a second request is ignored
    frames(1);
    int overlays = 0;
    for (eng::Node* n : scene()->getChildren())
        overlays += n->getName() == GameOverDialog::kLayerName;
    EXPECT_EQ(overlays, 1);

    backKey();
    EXPECT_NE(overlay(), nullptr) << "the back key is taken and does nothing";
    tapNode(std::string(GameOverDialog::kLayerName) + "/" + GameOverDialog::kLuckButton);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_TRUE(LuckFlipDialog::isOpen());
    // The score is the lost hand's -300, not the 300 of the ignored second request, so the first
    // values were kept.
    EXPECT_EQ(LuckFlipDialog::m_playerWinCount, -300);
    EXPECT_EQ(LuckFlipDialog::m_baseScore, 100);
    advance(12.0);
    EXPECT_EQ(m_calls, 0) << "the flip has no timer";

    eng::Director::getInstance().replaceScene(eng::Scene::create());
    frames(2);
    GameOverDialog::Show(lostHand(), counting());
    frames(1);
    tapNode(std::string(GameOverDialog::kLayerName) + "/" + GameOverDialog::kBackButton);
    frames(2);
    EXPECT_TRUE(inLobby());
    EXPECT_EQ(m_calls, 0);
}

TEST_F(GameOverTest, RoleFiguresFollowTheSeatAndSex) {
    struct Case {
        int lord, sex;
        const char* figure;
    };
    // Seat 1 is the human's, the landlord seat of wonHand. The first pair of figures belongs to
    // it, the second to the other two seats, and sex 1 or 0 picks within a pair.
    for (const Case& c :
         {Case{1, 1, "yeye"}, Case{1, 0, "nainai"}, Case{0, 1, "nanhai"}, Case{2, 0, "nvhai"}}) {
        EXPECT_EQ(GameOverDialog::getRoleAni(c.lord, 100, c.sex), c.figure);
    }
}
