/*
 * Supplies the noon time stamp and the player values that a stored database is expected to hold.
 * fillFixtureRecord overwrites just the fields it names, so it has to run after a reset, and
 * changing a value here breaks the comparison with the stored file.
 */
#pragma once
// The record stored in tests/fixtures/record/reruvavu (written by ddz_record_fixture_maker).

#include "Clock.h"
#include "Manage_PlayUserInfo.h"

constexpr int kFixtureUtcOffset = 8 * 3600;

inline int64_t fixtureTime() { return ManualClock(0, kFixtureUtcOffset).at(2023, 5, 17, 12); }

inline void fillFixtureRecord(Manage_PlayUserInfo& r) {
    r.SetRecordDeviceId("FIXTUREDEVICE01");
    r.SetPlayerGold(123456);
    r.m_nExp = 789;
    r.m_AllPlayCount = 321;
    r.m_AllWinCount = 150;
    r.m_PlayCount = 7;
    r.m_WinCount = 3;
    r.m_HighRoomWinCount = 2;
    r.m_nLoginDays = 4;
    r.m_nLoginRewardOpen = 0;
    r.m_RenWuFlags[Manage_PlayUserInfo::RenWuFlagIndex(701)] = 1;
    r.m_RenWuFlags[Manage_PlayUserInfo::RenWuFlagIndex(751)] = 1;
    r.m_PlayModeStates[0] = 2;
    r.m_PlayModeStates[1] = 3;
    r.m_PlayModeStates[2] = 1;
}
