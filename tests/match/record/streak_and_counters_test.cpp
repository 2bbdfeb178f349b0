// The daily rules at their boundaries: how many days apart restart the login streak, and how
// far the day counter at record position 140 falls for each gap.
#include <gtest/gtest.h>

#include "Clock.h"
#include "Manage_PlayUserInfo.h"

namespace {

class DayGaps : public ::testing::Test {
protected:
    void startDay(int y, int m, int d) {
        m_clock.set(m_clock.at(y, m, d, 12));
        m_record.CheckResetDayRenWu();
        m_record.UpdateDenRuInfo();
    }
    // A record whose streak has run three days, up to 2024-03-12.
    void threeDayStreak() {
        startDay(2024, 3, 10);
        m_record.ResetAllDataForCreateDBase();
        startDay(2024, 3, 11);
        startDay(2024, 3, 12);
        ASSERT_EQ(m_record.m_nLoginDays, 3);
        m_record.m_nLoginRewardOpen = 0;
    }

    ManualClock m_clock{0, 0};
    ScopedClock m_scoped{m_clock};
    Manage_PlayUserInfo m_record;
};

TEST_F(DayGaps, OneDayExtendsTheStreakTwoOrMoreRestartIt) {
    const struct {
        int day;  // of March 2024, after the streak's last day, the 12th
        int streak;
    } cases[] = {{13, 4}, {14, 1}, {15, 1}, {31, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        threeDayStreak();
        const int64_t start = m_record.m_LoginStartTime;
        startDay(2024, 3, c.day);
        EXPECT_EQ(m_record.m_nLoginDays, c.streak);
        EXPECT_EQ(m_record.m_nLoginRewardOpen, 1);
        EXPECT_EQ(m_record.m_CountiuneDayLastTime, m_clock.now());
        EXPECT_EQ(m_record.m_LoginStartTime, c.streak == 1 ? m_clock.now() : start);
    }
}

TEST_F(DayGaps, TheDayCounterFallsByTheDaysPassed) {
    const struct {
        int before;
        int day;  // of March 2024, after the 12th
        int after;
    } cases[] = {
        {5, 13, 4}, {5, 14, 3}, {5, 16, 1}, {5, 17, 0}, {5, 20, 0}, {0, 14, 0}, {1, 12, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " on day " << c.day);
        threeDayStreak();
        m_record.m_nReserved120[4] = 7;
        m_record.m_nReserved120[5] = c.before;
        startDay(2024, 3, c.day);
        EXPECT_EQ(m_record.m_nReserved120[5], c.after);
        EXPECT_EQ(m_record.m_nReserved120[4], c.day == 12 ? 7 : 0);
    }
}

}  // namespace
