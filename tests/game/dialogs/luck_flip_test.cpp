/*
 * Tests the card flip offered after a hand, with its luck under control. The random source depends
 * on a seconds value and a counter: the fixture freezes the first, and arrange() searches for a
 * counter that yields the wanted draw. A test therefore opens the dialog, arranges the draw and
 * taps a card at once, then reads faces, gold and score from the nodes. The remaining tests cover
 * refunds at the limits, the buttons before and after the flip, and the purchase of all cards.
 */
#include <algorithm>
#include <climits>

#include "DialogFactory/DetialDialog.h"
#include "DialogFactory/LuckFlipDialog.h"
#include "HttpData.h"
#include "MyRand.h"
#include "PersonData.h"
#include "dialog_fixture.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "platform/desktop_host.h"

namespace {

// With a moving clock the numbers tried in arrange() could differ from those drawn at the tap.
int64_t fixedSeconds() { return 1700000000; }

// What the touched card's draw will give: 0 immunity, 1 or 2 a half of the base, 3 nothing.
enum class Draw { Immunity, Half, Nothing };

class LuckFlipTest : public DialogFixture {
protected:
    LuckFlipTest() { setMyRandSecondsSource(fixedSeconds); }
    // Both the settings and the purchase handler live outside the fixture and would carry over
    // into later tests.
    ~LuckFlipTest() override {
        HttpData::getInstance()->resetToDefaults();
        platform::DesktopHost::setPurchaseHandler(nullptr);
    }
    static std::string card(int i) {
        return std::string("luckfliplayer/luckflipbg/") + LuckFlipDialog::kCardName +
               std::to_string(i);
    }
    // Sets the random counter so that the next touched card draws `want`.
    static void arrange(Draw want, uint64_t from = 1) {
        // Each counter is tried by drawing two numbers and applying the expected rule. A first
        // number of 101 leaves 1 and means immunity, whatever the second is. With a first of 250,
        // a second of 5 leaves 2 and means nothing, while 6 leaves 0 and means a half. The search
        // has no upper limit and ends at the first match.
        for (uint64_t c = from;; ++c) {
            setMyRandCounter(c);
            const uint64_t first = GetMyRand();
            const uint64_t second = GetMyRand();
            const Draw got = first % 100 == 1  ? Draw::Immunity
                             : second % 3 == 2 ? Draw::Nothing
                                               : Draw::Half;
            if (got == want) {
                // The trial used up two numbers, so the counter is put back. No other random
                // number may be drawn between this and the tap.
                setMyRandCounter(c);
                return;
            }
        }
    }
    // A turned card's face: "medal", the amount shown, or "" while face down.
    std::string face(int i) {
        eng::Node* c = node(card(i));
        // A missing card gives "?", which keeps it apart from "" for one that is still face down.
        if (c == nullptr) return "?";
        if (c->getChildByName("medal")) return "medal";
        auto* amount = dynamic_cast<eng::Label*>(c->getChildByTag(LuckFlipDialog::kAmountTag));
        return amount && amount->isVisible() ? amount->getString() : "";
    }
    std::string scoreText() {
        auto* l = dynamic_cast<eng::Label*>(
            node("luckfliplayer/luckflipbg")->getChildByTag(LuckFlipDialog::kScoreTag));
        return l ? l->getString() : "";
    }
    bool medalPlaying() {
        eng::Node* panel = node("luckfliplayer/luckflipbg");
        // The medal is recognised by its z-order alone: any child of the panel at 1000 counts.
        for (eng::Node* n : panel->getChildren())
            if (n->getLocalZOrder() == 1000) return true;
        return false;
    }
    void open(const ResultValues& v) {
        LuckFlipDialog::Show(v, counting());
        advance(0.3);  // past the pop-in
    }
};

}  // namespace

TEST_F(LuckFlipTest, TheTouchedCardNeverHoldsTheBigPrizeAndTheOthersShowTheRest) {
    struct Case {
        Draw draw;
        int touched;
        std::string touchedFace;
        int goldGained;
    };
    // Half of the base 100 is 50, and the immunity returns the 300 lost.
    const Case cases[] = {
        {Draw::Half, 3, "50", 50}, {Draw::Nothing, 1, "0", 0}, {Draw::Immunity, 5, "medal", 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.touched);
        const int before = gold();
        open(lostHand(-300));
        // Arranged after opening, so numbers drawn while the dialog is built cannot shift the
        // result.
        arrange(c.draw);
        tapNode(card(c.touched));
        advance(1.5);
        EXPECT_EQ(face(c.touched), c.touchedFace);
        EXPECT_EQ(frame(card(c.touched)), "img_ddz_hyll_bg03.png");
        std::vector<std::string> faces;
        for (int i = 1; i <= 5; ++i) faces.push_back(face(i));
        // Sorting removes the card positions, so all three draws must show the same five faces.
        // The order is that of text, which puts "220000" before "50".
        std::sort(faces.begin(), faces.end());
        EXPECT_EQ(faces, (std::vector<std::string>{"0", "220000", "50", "50", "medal"}));
        EXPECT_EQ(gold() - before, c.goldGained);
        EXPECT_EQ(PersonData::getInstance()->getFirstGetLuck(), 1);

        // No second flip: another card or the same one changes nothing.
        const int after = gold();
        tapNode(card(c.touched == 1 ? 2 : 1));
        advance(1.0);
        EXPECT_EQ(gold(), after);
        eng::Director::getInstance().replaceScene(eng::Scene::create());
        frames(2);
    }
}

TEST_F(LuckFlipTest, TheImmunityGivesBackALossAboveAMillion) {
    // Starting from a known amount makes the sum exact: 100 + 1500000 = 1500100.
    setGold(100);
    // The table's head shows the human's gold; the flip keeps it current.
    eng::Node* table = scene()->add(eng::Node::create(), 0, "PLAY_GAME_LAYER");
    eng::Node* head = table->add(eng::Node::create(), 0, "cpshake");
    eng::Node* panel = head->add(eng::Node::create(), 0, "USER_SHADE");
    panel->add(eng::Label::createWithSystemFont("100", "", 16), 0, "cscore");

    open(lostHand(-1500000));
    arrange(Draw::Immunity);
    tapNode(card(2));
    EXPECT_EQ(gold(), 1500100) << "all of the loss comes back";
    EXPECT_TRUE(medalPlaying());
    EXPECT_EQ(text("PLAY_GAME_LAYER/cpshake/USER_SHADE/cscore"), "1500100");
    // Gold is credited at the tap, but the score on the panel waits for the medal: it is unchanged
    // at 1.9 seconds and cleared by 2.1.
    advance(1.9);
    EXPECT_EQ(scoreText(), ".1500000");
    advance(0.2);
    EXPECT_EQ(scoreText(), ".0");
}

TEST_F(LuckFlipTest, NoMedalWhenNothingCouldBeGivenBack) {
    struct Case {
        long long lost;
        int result;
    };
    // Negative amounts and those beyond a 32-bit int are refused with -1 and leave the gold alone;
    // zero is accepted and changes nothing. INT32_MAX is widened before the 1 is added, or the
    // test itself would overflow.
    for (const Case& c : {Case{-1, -1}, Case{0, 0}, Case{1500000, 0},
                          Case{static_cast<long long>(INT32_MAX) + 1, -1}}) {
        SCOPED_TRACE(c.lost);
        const int before = gold();
        EXPECT_EQ(LuckFlipDialog::refundLoss(c.lost), c.result);
        EXPECT_EQ(static_cast<long long>(gold()) - before, c.result == 0 ? c.lost : 0);
    }

    // A hand that was not lost has nothing to refund: the card says so instead of the medal.
    const int before = gold();
    open(wonHand(300));
    arrange(Draw::Immunity);
    tapNode(card(4));
    // Late enough for the score to have been cleared if a refund had been under way.
    advance(2.5);
    EXPECT_FALSE(medalPlaying());
    EXPECT_EQ(scoreText(), "/300");
    EXPECT_EQ(gold(), before);
}

TEST_F(LuckFlipTest, ButtonsAndStrayTouches) {
    open(lostHand());
    const std::string panel = "luckfliplayer/luckflipbg/";
    eng::Node* more = node("luckfliplayer/luckflipbg")->getChildByTag(LuckFlipDialog::kContinueTag);
    ASSERT_NE(more, nullptr);
    EXPECT_FALSE(more->isVisible()) << "continue shows only after the flip";
    // Before the flip the dialog offers no default node; afterwards it is the continue button.
    EXPECT_EQ(Dialog::frontDefaultNode(), nullptr);
    tap(eng::Vec2(480, 600));  // outside every card
    tap(eng::Vec2(20, 20));
    backKey();
    EXPECT_TRUE(LuckFlipDialog::isOpen());
    EXPECT_FALSE(more->isVisible());
    EXPECT_EQ(face(1), "");

    arrange(Draw::Half);
    tapNode(card(1));
    advance(1.5);
    EXPECT_TRUE(more->isVisible());
    EXPECT_EQ(Dialog::frontDefaultNode(), more);
    tap(centreOf(more));
    EXPECT_EQ(m_calls, 1);
    EXPECT_FALSE(LuckFlipDialog::isOpen());

    open(lostHand());
    tapNode(panel + LuckFlipDialog::kDetailButton);
    EXPECT_FALSE(LuckFlipDialog::isOpen());
    EXPECT_TRUE(DetialDialog::isOpen());
    advance(0.3);
    tapNode("detaillayer/detailbg/continuebtn");
    EXPECT_EQ(m_calls, 2) << "the details carry the flip's callback";

    // Closing leads to the lobby without the callback, so the count stays at 2.
    open(lostHand());
    tapNode(panel + LuckFlipDialog::kCloseButton);
    frames(2);
    EXPECT_TRUE(inLobby());
    EXPECT_EQ(m_calls, 2);
}

TEST_F(LuckFlipTest, BuyAllAppearsAfterTheFlipWhenTheSwitchIsOn) {
    // The switch is set before the dialog opens, and the destructor puts it back.
    HttpData::getInstance()->setIsShowQrnz(1);
    int bought = 0;
    platform::DesktopHost::setPurchaseHandler([&](int goods) { bought = goods; });
    open(lostHand());
    eng::Node* panel = node("luckfliplayer/luckflipbg");
    eng::Node* buyAll = panel->getChildByTag(LuckFlipDialog::kBuyAllTag);
    ASSERT_NE(buyAll, nullptr);
    // The button exists from the start but is hidden, so its visibility is what the flip must
    // change.
    EXPECT_FALSE(buyAll->isVisible());
    arrange(Draw::Nothing);
    tapNode(card(2));
    advance(1.5);
    EXPECT_TRUE(buyAll->isVisible());
    EXPECT_TRUE(panel->getChildByTag(LuckFlipDialog::kPriceTag)->isVisible());
    EXPECT_TRUE(panel->getChildByTag(LuckFlipDialog::kBuyTipTag)->isVisible());
    tap(centreOf(buyAll));
    EXPECT_EQ(bought, 10);
}
