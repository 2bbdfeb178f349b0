#pragma once
// The player's lasting progress as one fixed 344-byte record. Saved files hold these bytes
// verbatim (as hexadecimal text), so every field keeps its byte position.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the stored record is little-endian; this build copies it byte for byte"
#endif

// Biased fields store the amount plus this value; every reader subtracts it, every writer adds
// it. Existing data files were written with 123 (a new player's 2000 gold is stored as 2123).
constexpr int32_t g_randMinData = 123;

// The most gold the record holds: the biased field's largest value less the bias.
constexpr int32_t kRecordMaxGold = INT32_MAX - g_randMinData;

constexpr int kRecordBytes = 344;
constexpr int kRecordKeyBytes = 40;
constexpr int kRecordTaskFlags = 26;
constexpr int kRecordLevelStates = 11;  // levels 4010 .. 4110
constexpr int32_t kRecordMarker = 153;

struct Player_Manarger_DB_Base {
    int32_t m_nMarker;                           // 153 after every reset and load
    char m_szGuid[kRecordKeyBytes];              // the record key text, NUL-padded
    char m_szDeviceId[kRecordKeyBytes];          // device identity text, NUL-padded
    int32_t m_nExp;                              // experience points
    int32_t m_nInfoValue;                        // reserved value
    int32_t m_nGold;                             // biased: the player's gold
    int32_t m_nCurrency96;                       // biased: reserved currency
    int32_t m_EliteCard;                         // biased: reserved currency
    int32_t m_nCurrency104;                      // biased: reserved currency
    int32_t m_nCurrency108;                      // biased: reserved currency
    int32_t m_nCounter112;                       // reserved counter
    int32_t m_nCounter116;                       // reserved counter
    int32_t m_nReserved120[6];                   // reserved; [4] (136) and [5] (140) follow the day
    int32_t m_nLoginDays;                        // login streak in days
    int32_t m_nLoginRewardOpen;                  // 1 while today's streak reward is unclaimed
    int32_t m_nCounter152;                       // reserved counter
    int32_t m_WinCount;                          // hands won today
    int32_t m_AllWinCount;                       // hands won in all
    int32_t m_PlayCount;                         // hands played today
    int32_t m_AllPlayCount;                      // hands played in all
    int32_t m_nReserved172;                      // reserved
    int64_t m_LoginStartTime;                    // seconds since 1970 when the streak began
    int64_t m_CountiuneDayLastTime;              // seconds since 1970 of the last day counted
    signed char m_szReserved192[11];             // reserved
    signed char m_HighRoomWinCount;              // wins today in the high rooms
    signed char m_RenWuChangeFlag;               // 1 after the daily reset or a task update
    signed char m_RenWuFlags[kRecordTaskFlags];  // one flag per task id (see task offsets)
    signed char m_PlayModeChangeFlag;            // 1 after a level-state update
    signed char m_PlayModeStates[kRecordLevelStates];  // 0 closed, 1 open, 3 won+pending, 2 won
    signed char m_ReservedGroups[6][11];               // each: 0, then 1, then nine 0
    signed char m_szReserved309[11];                   // reserved
    signed char m_szReserved320[19];                   // reserved
    signed char m_szReserved339[5];                    // written with any value, ignored on load
};

static_assert(std::is_standard_layout<Player_Manarger_DB_Base>::value, "copied byte for byte");
static_assert(std::is_trivially_copyable<Player_Manarger_DB_Base>::value, "copied byte for byte");
static_assert(sizeof(Player_Manarger_DB_Base) == kRecordBytes, "stored record size");
static_assert(offsetof(Player_Manarger_DB_Base, m_szGuid) == 4, "record position");
static_assert(offsetof(Player_Manarger_DB_Base, m_szDeviceId) == 44, "record position");
static_assert(offsetof(Player_Manarger_DB_Base, m_nExp) == 84, "record position");
static_assert(offsetof(Player_Manarger_DB_Base, m_nInfoValue) == 88, "record position");
static_assert(offsetof(Player_Manarger_DB_Base, m_nGold) == 92, "record position");
static_assert(offsetof(Player_Manarger_DB_Base, m_nCurrency96) == 96, "record position");
static_assert(offsetof(Player_Manarger_DB_Base, m_EliteCard) == 100, "record position");
static_assert(offsetof(Player_Manarger_DB_Base, m_nCurrency104) == 104, "record position");
static_assert(offsetof(Player_Manarger_DB_Base, m_nCurrency108) == 108, "record position");
static_assert(offsetof(Player_Manarger_DB_Base, m_nCounter112) == 112, "record position");
static_assert(offsetof(Player_Manarger_DB_Base, m_nCounter116) == 116, "record position");
static_assert(offsetof(Player_Manarger_DB_Base, m_nReserved120) == 120, "record position");
static_assert(offsetof(Player_Manarger_DB_Base, m_nLoginDays) == 144, "record position");
static_assert(offsetof(Player_Manarger_DB_Base, m_nLoginRewardOpen) == 148, "record position");
static_assert(offsetof(Player_Manarger_DB_Base, m_nCounter152) == 152, "record position");
static_assert(offsetof(Player_Manarger_DB_Base, m_WinCount) == 156, "record position");
static_assert(offsetof(Player_Manarger_DB_Base, m_AllWinCount) == 160, "record position");
static_assert(offsetof(Player_Manarger_DB_Base, m_PlayCount) == 164, "record position");
static_assert(offsetof(Player_Manarger_DB_Base, m_AllPlayCount) == 168, "record position");
static_assert(offsetof(Player_Manarger_DB_Base, m_nReserved172) == 172, "record position");
static_assert(offsetof(Player_Manarger_DB_Base, m_LoginStartTime) == 176, "record position");
static_assert(offsetof(Player_Manarger_DB_Base, m_CountiuneDayLastTime) == 184, "record position");
static_assert(offsetof(Player_Manarger_DB_Base, m_szReserved192) == 192, "record position");
static_assert(offsetof(Player_Manarger_DB_Base, m_HighRoomWinCount) == 203, "record position");
static_assert(offsetof(Player_Manarger_DB_Base, m_RenWuChangeFlag) == 204, "record position");
static_assert(offsetof(Player_Manarger_DB_Base, m_RenWuFlags) == 205, "record position");
static_assert(offsetof(Player_Manarger_DB_Base, m_PlayModeChangeFlag) == 231, "record position");
static_assert(offsetof(Player_Manarger_DB_Base, m_PlayModeStates) == 232, "record position");
static_assert(offsetof(Player_Manarger_DB_Base, m_ReservedGroups) == 243, "record position");
static_assert(offsetof(Player_Manarger_DB_Base, m_szReserved309) == 309, "record position");
static_assert(offsetof(Player_Manarger_DB_Base, m_szReserved320) == 320, "record position");
static_assert(offsetof(Player_Manarger_DB_Base, m_szReserved339) == 339, "record position");
