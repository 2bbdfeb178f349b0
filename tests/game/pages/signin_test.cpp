// The daily sign-in: a streak of days 1 to 8, credited once per day as the page opens, the
// tiles of the streak, reopening the same day, a gap that starts the streak again, and a clock
// set back across a sign-in day.
#include "pages_fixture.h"

namespace {

class SignIn : public PagesFixture {
protected:
    // The day's first lobby: the sign-in opens by itself and claims; its animations run out.
    int openDay() {
        const int before = gold();
        openLobby();
        advance(0.5);
        EXPECT_TRUE(hasLayer(LoginDialog::kLayerName)) << "the day's first lobby";
        advance(1.5);
        return gold() - before;
    }
    bool collected(int i) { return frameOf(LoginDialog::tile(i)) == "img_mrdl_bg01.png"; }
    bool hasTomorrowAni(int i) {
        eng::Node* t = LoginDialog::tile(i);
        return t && t->getChildByName("aniplay") && t->getChildByName("anishine");
    }
};

}  // namespace

TEST_F(SignIn, AStreakOfEightDaysCreditsEachDayOnce) {
    ASSERT_EQ(ddzProject::manager_GetddzLianXuTry(), 1) << "the fixture signed in on day 1";
    for (int streak = 2; streak <= 8; ++streak) {
        SCOPED_TRACE(streak);
        nextDay();
        ASSERT_EQ(ddzProject::manager_GetddzLianXuTry(), streak);
        const int today = std::min(streak, 7);
        EXPECT_EQ(openDay(), streak <= 7 ? 800 * streak : 5600);
        for (int i = 1; i <= 7; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(collected(i), i <= today);
            EXPECT_EQ(hasTomorrowAni(i), i == today + 1);
        }
        EXPECT_EQ(frameOf(LoginDialog::tile(today + 1 <= 7 ? today + 1 : 7)),
                  today < 7 ? "img_mrdl_bg03.png" : "img_mrdl_bg01.png");
        EXPECT_NE(path("loginlayer/coinani"), nullptr) << "the coin animation of a claim";

        // Closed and opened again from the lobby's button the same day: nothing more.
        backKey();
        EXPECT_FALSE(hasLayer(LoginDialog::kLayerName));
        closeDialogs();  // the offer that follows the sign-in
        const int before = gold();
        tap("SIGN_BTN");
        advance(1.5);
        ASSERT_TRUE(hasLayer(LoginDialog::kLayerName));
        EXPECT_EQ(gold(), before);
        EXPECT_EQ(path("loginlayer/coinani"), nullptr);
        EXPECT_TRUE(collected(today));
        backKey();
        // A second run the same day does not open it by itself, nor credit.
        restart();
        openLobby();
        advance(2.0);
        EXPECT_FALSE(hasLayer(LoginDialog::kLayerName));
        EXPECT_EQ(gold(), before);
    }
}

TEST_F(SignIn, AGapStartsAgainAndAClockSetBackGrantsNothing) {
    nextDay();
    EXPECT_EQ(openDay(), 1600);
    closeDialogs();
    nextDay(2);  // a day missed
    ASSERT_EQ(ddzProject::manager_GetddzLianXuTry(), 1);
    EXPECT_EQ(openDay(), 800);
    EXPECT_TRUE(collected(1));
    EXPECT_FALSE(collected(2));
    EXPECT_TRUE(hasTomorrowAni(2));
    closeDialogs();

    // The clock goes back into the day before: whatever the streak reads, the days already
    // signed are not paid again, and returning to today pays nothing either.
    const int before = gold();
    m_clock.clock.advance(-24 * 3600);
    restart();
    openLobby();
    advance(2.0);
    closeDialogs();
    m_clock.clock.advance(24 * 3600);
    restart();
    openLobby();
    advance(2.0);
    closeDialogs();
    EXPECT_LE(gold() - before, 800) << "at most one day's reward across the jump";
    const int after = gold();
    tap("SIGN_BTN");
    advance(2.0);
    EXPECT_EQ(gold(), after);
}

// The buy-all variant: the price and the tip on a yellow button that asks the host for goods
// 11 and stays open; the dialog never credits the purchase itself.
TEST_F(SignIn, BuyAllAsksTheHostAndStaysOpen) {
    HttpData::getInstance()->setIsShowKey(true);
    nextDay();
    const int before = gold();
    openLobby();
    advance(2.0);
    ASSERT_TRUE(hasLayer(LoginDialog::kLayerName));
    EXPECT_EQ(frameOf(path("loginlayer/loginbg")->getChildByTag(100)), "img_text_yjqw.png");
    const int goldAfterClaim = gold();
    EXPECT_EQ(goldAfterClaim - before, 1600);
    tap(LoginDialog::kActionButton);
    EXPECT_TRUE(hasLayer(LoginDialog::kLayerName));
    EXPECT_EQ(hostcalls::pendingGoods(), 11);
    EXPECT_EQ(gold(), goldAfterClaim);
    // The close button runs the lobby's callback (the day's offers follow).
    const int gifts = pagesAsked(LobbyPage::TimelimitGift) + pagesAsked(LobbyPage::NewHandGift) +
                      pagesAsked(LobbyPage::FestivalGift) + pagesAsked(LobbyPage::CasualPlayGift);
    HttpData::getInstance()->setIsShowStart(1);
    tap(LoginDialog::kCloseButton);
    EXPECT_FALSE(hasLayer(LoginDialog::kLayerName));
    EXPECT_EQ(pagesAsked(LobbyPage::TimelimitGift) + pagesAsked(LobbyPage::NewHandGift) +
                  pagesAsked(LobbyPage::FestivalGift) + pagesAsked(LobbyPage::CasualPlayGift),
              gifts + 1);
}
