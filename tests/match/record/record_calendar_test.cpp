// The local calendar and the daily rules: the day difference, the daily reset of the day's
// counters and the login streak, across day, year and leap-year boundaries and a clock set back.
#include <gtest/gtest.h>

#include "Clock.h"
#include "Manage_PlayUserInfo.h"

namespace {

constexpr int kOffset = 8 * 3600;  // a local zone ahead of UTC, so local and UTC dates differ

TEST(Calendar, DaysBetweenLocalDates) {
    ManualClock clock(0, kOffset);
    ScopedClock scoped(clock);
    struct Case {
        int y1, m1, d1, h1, y2, m2, d2, h2, days;
    };
    const Case cases[] = {
        {2024, 3, 10, 0, 2024, 3, 10, 23, 0},      // same day, first and last hour
        {2024, 3, 10, 23, 2024, 3, 11, 0, 1},      // an hour apart, across midnight
        {2023, 12, 31, 23, 2024, 1, 1, 0, 1},      // year boundary
        {2024, 2, 28, 12, 2024, 3, 1, 12, 2},      // leap February
        {2023, 2, 28, 12, 2023, 3, 1, 12, 1},      // common February
        {2100, 2, 28, 12, 2100, 3, 1, 12, 1},      // century year without February 29
        {2000, 2, 28, 12, 2000, 3, 1, 12, 2},      // 400-year leap
        {2019, 12, 31, 12, 2021, 1, 1, 12, 367},   // a whole leap year between
        {2024, 12, 31, 12, 2024, 1, 1, 12, -365},  // backwards within a year
        {2025, 1, 1, 12, 2024, 12, 31, 12, -1},    // backwards across the year
        {2021, 1, 1, 12, 2019, 12, 31, 12, -367},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y1 << "-" << c.m1 << "-" << c.d1 << " -> " << c.y2
                                        << "-" << c.m2 << "-" << c.d2);
        EXPECT_EQ(
            GetDaysDiff2Date(clock.at(c.y1, c.m1, c.d1, c.h1), clock.at(c.y2, c.m2, c.d2, c.h2)),
            c.days);
    }
    // 2024-03-10 01:00 local is still 2024-03-09 in UTC: the local date counts.
    CalendarDate date{};
    ASSERT_TRUE(clock.localDate(clock.at(2024, 3, 10, 1), &date));
    EXPECT_EQ(date.day, 10);
    EXPECT_EQ(dayOfYear(CalendarDate{2024, 12, 31}), 366);
    EXPECT_EQ(dayOfYear(CalendarDate{2023, 12, 31}), 365);
}

TEST(Calendar, SystemClockAgreesWithTheLocalCalendar) {
    const SystemClock system;
    const int64_t now = system.now();
    CalendarDate today{}, tomorrow{};
    ASSERT_TRUE(system.localDate(now, &today));
    ASSERT_TRUE(system.localDate(now + 86400 * 2, &tomorrow));
    EXPECT_GE(today.year, 2024);
    EXPECT_EQ(GetDaysDiff2Date(now, now + 86400 * 2), 2);  // the system clock is in use here
}

class DailyRules : public ::testing::Test {
protected:
    void startDay(int y, int m, int d, int h = 12) {
        m_clock.set(m_clock.at(y, m, d, h));
        m_record.CheckResetDayRenWu();
        m_record.UpdateDenRuInfo();
    }
    void playSomeHands() {
        m_record.m_WinCount = 4;
        m_record.m_PlayCount = 9;
        m_record.m_AllWinCount = 40;
        m_record.m_AllPlayCount = 90;
        m_record.m_HighRoomWinCount = 2;
        for (int task : {701, 702, 703, 704, 705, 706, 707, 751}) {
            m_record.m_RenWuFlags[Manage_PlayUserInfo::RenWuFlagIndex(task)] = 1;
        }
        m_record.m_nReserved120[4] = 6;  // record position 136
        m_record.m_nReserved120[5] = 2;  // record position 140
        m_record.m_RenWuChangeFlag = 0;
    }
    void expectDayKept() {
        EXPECT_EQ(m_record.m_WinCount, 4);
        EXPECT_EQ(m_record.m_PlayCount, 9);
        EXPECT_EQ(m_record.m_HighRoomWinCount, 2);
        EXPECT_EQ(m_record.GetRenWuIsFinsh(701), 1);
        EXPECT_EQ(m_record.m_RenWuChangeFlag, 0);
    }

    ManualClock m_clock{0, kOffset};
    ScopedClock m_scoped{m_clock};
    Manage_PlayUserInfo m_record;
};

TEST_F(DailyRules, SameDayChangesNothing) {
    startDay(2024, 3, 10, 0);
    m_record.ResetAllDataForCreateDBase();
    playSomeHands();
    startDay(2024, 3, 10, 23);
    expectDayKept();
    EXPECT_EQ(m_record.m_nLoginDays, 1);
}

TEST_F(DailyRules, NextDayResetsTheDayAndExtendsTheStreak) {
    startDay(2024, 12, 31, 23);
    m_record.ResetAllDataForCreateDBase();
    const int64_t streakStart = m_record.m_LoginStartTime;
    m_record.m_nLoginRewardOpen = 0;
    playSomeHands();
    startDay(2025, 1, 1, 0);  // an hour later, in the next year

    EXPECT_EQ(m_record.m_WinCount, 0);
    EXPECT_EQ(m_record.m_PlayCount, 0);
    EXPECT_EQ(m_record.m_HighRoomWinCount, 0);
    EXPECT_EQ(m_record.m_AllWinCount, 40);
    EXPECT_EQ(m_record.m_AllPlayCount, 90);
    for (int task : {701, 702, 703, 704, 705, 706})
        EXPECT_EQ(m_record.GetRenWuIsFinsh(task), 0) << task;
    EXPECT_EQ(m_record.GetRenWuIsFinsh(707), 1);
    EXPECT_EQ(m_record.GetRenWuIsFinsh(751), 1);
    EXPECT_EQ(m_record.m_RenWuChangeFlag, 1);
    EXPECT_EQ(m_record.m_nReserved120[4], 0);
    EXPECT_EQ(m_record.m_nReserved120[5], 1);
    EXPECT_EQ(m_record.m_nLoginDays, 2);
    EXPECT_EQ(m_record.m_nLoginRewardOpen, 1);
    EXPECT_EQ(m_record.m_LoginStartTime, streakStart);
    EXPECT_EQ(m_record.m_CountiuneDayLastTime, m_clock.now());

    // The reset runs once per day change, whichever of start-up or a new hand sees it.
    playSomeHands();
    startDay(2025, 1, 1, 18);
    expectDayKept();
    EXPECT_EQ(m_record.m_nLoginDays, 2);
}

TEST_F(DailyRules, GapRestartsTheStreakAndLeapDayCounts) {
    startDay(2024, 2, 27);
    m_record.ResetAllDataForCreateDBase();
    startDay(2024, 2, 28);
    startDay(2024, 2, 29);
    EXPECT_EQ(m_record.m_nLoginDays, 3);
    playSomeHands();
    startDay(2024, 3, 3);  // three days on
    EXPECT_EQ(m_record.m_WinCount, 0);
    EXPECT_EQ(m_record.m_nReserved120[5], 0);  // reduced by 3, not below 0
    EXPECT_EQ(m_record.m_nLoginDays, 1);
    EXPECT_EQ(m_record.m_LoginStartTime, m_clock.now());
    EXPECT_EQ(m_record.m_CountiuneDayLastTime, m_clock.now());
}

TEST_F(DailyRules, ClockSetBackWipesNothingAtAnyHand) {
    startDay(2024, 3, 10);
    m_record.ResetAllDataForCreateDBase();
    startDay(2024, 3, 11);
    playSomeHands();
    const int64_t lastDay = m_record.m_CountiuneDayLastTime;
    for (int hand = 0; hand < 3; ++hand) {
        startDay(2024, 3, 8, 10 + hand);
        expectDayKept();
        EXPECT_EQ(m_record.m_nLoginDays, 2);
        EXPECT_EQ(m_record.m_CountiuneDayLastTime, lastDay);
    }
    startDay(2024, 3, 12);  // the clock is right again: the day after the last counted one
    EXPECT_EQ(m_record.m_WinCount, 0);
    EXPECT_EQ(m_record.m_nLoginDays, 3);
}

}  // namespace
