/*
 * Holds the player's settings, purchases, timed items and text helpers, and persists them through
 * prefs, while gold and experience stay with ddzProject and are read or changed through its calls.
 * One shared PersonData is created on first use, and init loads the saved state into members
 * before anything else uses them. Most setters compare with those members and write only on a
 * change. Grouped values are packed into small byte records whose load and save offsets must
 * agree. A delivered purchase enters through RequestByGoodsInfo, which calls the same buy and set
 * methods. For the fortune god, getFortuneTime computes a pending amount and getCanGetGold commits
 * it.
 */
#include "PersonData.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "AudioManager.h"
#include "Clock.h"
#include "WriteLog.h"
#include "ddzProject.h"
#include "host_calls.h"
#include "platform/analytics.h"
#include "prefs_store.h"

namespace {

// These strings are the names under which values are already stored, so their odd spellings must
// stay. A changed key would read as missing and fall back to the default or to zeros.
constexpr const char* kMusicKey = "music_key";
constexpr const char* kSoundKey = "sound_key";
constexpr const char* kShakeKey = "shake_key";
constexpr const char* kSexKey = "sex_key";
constexpr const char* kNameKey = "NAME_INFO";
constexpr const char* kAgeKey = "AGE_INFO";
constexpr const char* kLastPlayKey = "LAST_PALY_GAME";
constexpr const char* kRunTimeKey = "RUNTIME_KEY";
constexpr const char* kGuideNoteKey = "GUIDE_NOTE";
constexpr const char* kBuyNewPlayerKey = "BUY_NEWPLAYER";
constexpr const char* kBuyLimitedKey = "BU_LIMITED";
constexpr const char* kBuyFestivalKey = "BUY_FESTIVAL";
constexpr const char* kNoteCardKey = "User_Date";
constexpr const char* kFortuneKey = "Fortune_Data";
constexpr const char* kCrarckGuideKey = "RARCK_GUIDE";
constexpr const char* kBrokeGoldKey = "BROKE_GOLD";
constexpr const char* kGuanKaKey = "GUANKA_KEY";

constexpr int kSecondsPerDay = 86400;
// Seconds that earn one fortuneStep() of gold; a started period earns nothing until it is full.
constexpr int kFortunePeriod = 600;

// Must stay in ascending order, because getCH stops at the first threshold above the player's
// experience.
constexpr int kExpThresholds[] = {300,     1000,    2000,     4000,     6000,     10000,
                                  20000,   50000,   100000,   200000,   500000,   1000000,
                                  2000000, 5000000, 10000000, 20000000, 50000000, 100000000};
constexpr int kExpLevels = static_cast<int>(sizeof kExpThresholds / sizeof kExpThresholds[0]);

struct Goods {
    const char* name;
    double price;
    int gold;  // gold delivered and reported as the charge's value
};
// Indexed by goods id, so the order is fixed; entry 0 is what an unknown id is reported as. Gold
// values must stay within the 1000000 that addGoldCount accepts, or the delivery would add
// nothing.
constexpr Goods kGoods[13] = {
    {"", 0, 0},
    {"6W Gold", 6, 60000},
    {"22W Gold", 20, 220000},
    {"30W Gold", 30, 350000},
    {"7 Day Note Card", 6, 0},
    {"gold God", 15, 0},
    {"game Tips", 1, 0},
    {"1 fen GiftBag", 0.1, 2000},
    {"limit GiftBag", 25, 500000},
    {"festival GiftBag", 20, 400000},
    {"all Buy", 20, 220000},
    {"all Sign", 10, 122400},
    {"happy play GiftBag", 10, 100000},
};

// Reads four bytes, lowest first, one at a time, so records may use unaligned offsets such as 6
// and do not depend on the machine's byte order. The bytes 58 02 00 00 (hex) give 600. The caller
// must make sure that offset + 3 lies inside the buffer.
int32_t readInt(const unsigned char* blob, int offset) {
    uint32_t v = static_cast<uint32_t>(blob[offset]) |
                 static_cast<uint32_t>(blob[offset + 1]) << 8 |
                 static_cast<uint32_t>(blob[offset + 2]) << 16 |
                 static_cast<uint32_t>(blob[offset + 3]) << 24;
    return static_cast<int32_t>(v);
}

void writeInt(unsigned char* blob, int offset, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) blob[offset + i] = static_cast<unsigned char>(v >> (8 * i));
}

// Narrowed to 32 bits because the saved records hold times as four-byte values.
int32_t now32() { return static_cast<int32_t>(MyGetCurrentTime()); }

// Seconds since local midnight of t, from the calendar of the clock in use.
int secondsSinceLocalMidnight(int64_t t) {
    const Clock& clock = currentClock();
    CalendarDate today{};
    // Without a calendar date the day is taken as UTC; the double modulo keeps the result in
    // 0..86399 even for a negative t.
    if (!clock.localDate(t, &today))
        return static_cast<int>(((t % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay);
    auto sameDay = [&](int64_t s) {
        CalendarDate d{};
        return clock.localDate(s, &d) && d.year == today.year && d.month == today.month &&
               d.day == today.day;
    };
    // The first second of today lies within the last 26 hours (time-zone shifts included).
    int64_t lo = t - 26 * 3600;  // not today
    int64_t hi = t;              // today
    // Bisects for the first second of today: lo stays outside today and hi stays inside it, so
    // when they are neighbours hi is midnight. The 93600-second span needs about 17 steps. Asking
    // the calendar instead of subtracting a fixed offset keeps the result right on days when the
    // clocks change.
    while (hi - lo > 1) {
        const int64_t mid = lo + (hi - lo) / 2;
        (sameDay(mid) ? hi : lo) = mid;
    }
    return static_cast<int>(t - hi);
}

std::unique_ptr<PersonData>& instanceSlot() {
    // A function-local static is built on first use, so a call from another file's static
    // initialiser still finds a valid slot.
    static std::unique_ptr<PersonData> instance;
    return instance;
}

}  // namespace

PersonData* PersonData::getInstance() {
    auto& slot = instanceSlot();
    // The slot is filled before init runs, so code called from init that asks for the instance
    // gets this object instead of creating a second one.
    if (!slot) {
        slot.reset(new PersonData());  // private constructor: make_unique cannot reach it
        slot->init();
    }
    return slot.get();
}

// Pointers handed out earlier dangle after this. The next getInstance builds a new object and runs
// init again, which also raises the run counter.
void PersonData::destroyInstance() { instanceSlot().reset(); }

void PersonData::init() {
    m_bPlayMusic = prefs::getBool(kMusicKey, true);
    m_bPlayEffect = prefs::getBool(kSoundKey, true);
    m_bShake = prefs::getBool(kShakeKey, true);
    m_bSex = prefs::getBool(kSexKey, true);
    m_nLastPlayGame = prefs::getInt(kLastPlayKey, 0);
    m_bBuyFestival = prefs::getBool(kBuyFestivalKey, true);
    m_bBuyNewPlayer = prefs::getBool(kBuyNewPlayerKey, false);
    m_bBuyLimited = prefs::getBool(kBuyLimitedKey, false);
    // The raised counter is stored before the take-over below, so the old version's record is
    // tried on the first run only, even if that run ends early.
    m_nRunTimes = prefs::getInt(kRunTimeKey, 0) + 1;
    prefs::setInt(kRunTimeKey, m_nRunTimes);
    if (m_nRunTimes == 1) {
        const std::string old = CallGetOldVerInfo();
        if (!old.empty() && ddzProject::SetOldVerToNewVer(old.c_str()) != -1) {
            // The record is not saved by the take-over itself: leaving before the first hand
            // ends would lose the old gold.
            addGoldCount(0);
        }
    }
    m_bGuideNote = prefs::getBool(kGuideNoteKey, false);
    // The audio switches are passed on here at start; setPlayMusic and setPlayEffect only remember
    // and store the choice.
    AudioManager::getInstance()->setIsBgMusicOn(m_bPlayMusic);
    AudioManager::getInstance()->setIsEffectOn(m_bPlayEffect);
    show_box = false;
    m_fUIScale = 1.0f;
    m_nAge = prefs::getInt(kAgeKey, 20);
    m_bPayType = false;
    LoadNoteCardInfo();
    LoadFortuneInfo();

    unsigned char blob[64];
    // GetDataForKey clears the requested bytes first, so the uninitialised buffer is fine and can
    // be reused for the next key. A record that was never saved reads as zeros.
    GetDataForKey(kCrarckGuideKey, blob, 32);
    m_nCrarckGuide = readInt(blob, 6);
    GetDataForKey(kBrokeGoldKey, blob, 32);
    m_nBrokeGold = readInt(blob, 8);
    m_nFirstPassEndGame = readInt(blob, 12);
    m_nFirstGetLuck = readInt(blob, 16);
    GetDataForKey(kGuanKaKey, blob, 64);
    for (int i = 0; i < 10; ++i) m_GuanKa[i] = readInt(blob, 8 + 4 * i);
}

// ---- simple preferences ----

void PersonData::setPlayMusic(bool on) {
    if (on == m_bPlayMusic) return;
    m_bPlayMusic = on;
    prefs::setBool(kMusicKey, on);
}

void PersonData::setPlayEffect(bool on) {
    if (on == m_bPlayEffect) return;
    m_bPlayEffect = on;
    prefs::setBool(kSoundKey, on);
}

void PersonData::setShake(bool on) {
    if (on == m_bShake) return;
    m_bShake = on;
    prefs::setBool(kShakeKey, on);
}

void PersonData::setSex(bool boy) {
    if (boy == m_bSex) return;
    m_bSex = boy;
    prefs::setBool(kSexKey, boy);
}

void PersonData::setAge(int age) {
    m_nAge = age;
    prefs::setInt(kAgeKey, age);
}

void PersonData::setName(const std::string& name) {
    if (name == prefs::getString(kNameKey, "")) return;
    prefs::setString(kNameKey, name);
}

// The host is asked for a name only while none is stored; the answer is stored so that later calls
// return the same name.
std::string PersonData::getName() {
    std::string name = prefs::getString(kNameKey, "");
    if (name.empty()) {
        name = CallGetPhoneName();
        prefs::setString(kNameKey, name);
    }
    return name;
}

void PersonData::setLastPlayGame(float room) {
    // The fraction is dropped before comparing, so 3.9 is kept as 3.
    const int value = static_cast<int>(room);
    if (value == m_nLastPlayGame) return;
    m_nLastPlayGame = value;
    prefs::setInt(kLastPlayKey, value);
}

void PersonData::setGuideNoteShow(bool shown) {
    if (shown == m_bGuideNote) return;
    m_bGuideNote = shown;
    prefs::setBool(kGuideNoteKey, shown);
}

void PersonData::setBuyNewPlayer(bool bought) {
    if (bought == m_bBuyNewPlayer) return;
    m_bBuyNewPlayer = bought;
    prefs::setBool(kBuyNewPlayerKey, bought);
}

void PersonData::setBuyLimited(bool bought) {
    if (bought == m_bBuyLimited) return;
    m_bBuyLimited = bought;
    prefs::setBool(kBuyLimitedKey, bought);
}

void PersonData::setBuyFestival(bool flag) {
    if (flag == m_bBuyFestival) return;
    m_bBuyFestival = flag;
    prefs::setBool(kBuyFestivalKey, flag);
}

// ---- gold and experience ----

int PersonData::getGoldCount() {
    UserInfo_st info{};
    // A failed read returns -1, so callers must not treat the result as a balance without checking
    // it.
    if (ddzProject::manager_GetPlayerInfo(&info, 1) != 0) return -1;
    return info.m_nGold;
}

int PersonData::getExp() {
    UserInfo_st info{};
    if (ddzProject::manager_GetPlayerInfo(&info, 1) != 0) return -1;
    return info.m_nExp;
}

int PersonData::addGoldCount(int n) {
    // Amounts outside 0..1000000 are refused with -1 and change nothing. Zero is allowed on
    // purpose: it leaves the gold as it is but gets the player record saved.
    if (n < 0 || n > 1000000) return -1;
    return ddzProject::manager_DataEntryTryGold(n);
}

// ---- card counter ----

void PersonData::BuyNoteCard(int days) {
    if (days < 1) return;
    // A negative remainder would otherwise eat into the days just bought.
    if (m_nNoteCardRemain < 0) m_nNoteCardRemain = 0;
    WriteLog("count = %d", m_nNoteCardRemain);
    // Saturate: a long subscription must not wrap into a negative remainder.
    const int64_t remain = static_cast<int64_t>(m_nNoteCardRemain) + int64_t{days} * kSecondsPerDay;
    m_nNoteCardRemain = static_cast<int32_t>(std::min<int64_t>(remain, INT32_MAX));
    m_nNoteCardLastTime = now32();
    SaveNoteCardInfo();
}

// Returns the seconds left, or 0 when the card counter is not active. Each call also charges the
// time since the last one and saves: with last time 1000, 500 seconds left and now 1200, it stores
// 300 left and last time 1200, so the same 200 seconds are not charged twice.
int PersonData::getNoteCardIsUse() {
    if (m_nNoteCardRemain <= 0) return 0;
    const int32_t now = now32();
    // A clock set back does not spend or grant time.
    if (now < m_nNoteCardLastTime) return m_nNoteCardRemain;
    const int64_t remain = int64_t{m_nNoteCardLastTime} + m_nNoteCardRemain - now;
    if (remain > 0) {
        m_nNoteCardRemain = static_cast<int32_t>(remain);
        m_nNoteCardLastTime = now;
        SaveNoteCardInfo();
        return m_nNoteCardRemain;
    }
    m_nNoteCardRemain = 0;
    m_nNoteCardLastTime = 0;
    SaveNoteCardInfo();
    return 0;
}

void PersonData::SaveNoteCardInfo() {
    unsigned char blob[32] = {};
    writeInt(blob, 4, m_nNoteCardLastTime);
    writeInt(blob, 8, m_nNoteCardRemain);
    SetDataForKey(kNoteCardKey, blob, 32);
}

void PersonData::LoadNoteCardInfo() {
    WriteLog("m_LastGetGoldTime = %d", m_LastGetGoldTime);
    unsigned char blob[32];
    GetDataForKey(kNoteCardKey, blob, 32);
    m_nNoteCardLastTime = readInt(blob, 4);
    m_nNoteCardRemain = readInt(blob, 8);
    // Charges the time that passed while the game was closed, and clears a subscription that ran
    // out meanwhile.
    getNoteCardIsUse();
}

// ---- fortune god ----

int PersonData::getFortuneTime() {
    // Returns 0 when gold is ready, a positive number of seconds still to wait, -1 when today's
    // cap is reached or the clock is behind the last collection, and -2 without a fortune god. On
    // 0 the amount, the new daily total and the time are left in members for getCanGetGold;
    // nothing is paid here.
    WriteLog("m_LastGetGoldTime = %d", m_LastGetGoldTime);
    m_nPendingTodayGold = 0;
    m_CanGetGold = 0;
    if (m_HaveFortuneGod == 0) return -2;
    const int32_t now = now32();
    if (now < m_LastGetGoldTime) {
        m_TodayGetGold = 0;
        SaveFortuneInfo();
        return -1;
    }
    const int d = GetDaysDiff2Date(m_LastGetGoldTime, now);
    const int cap = fortuneCap();
    const int step = fortuneStep();
    int amount = 0;
    if (d == 0) {
        if (m_TodayGetGold >= cap) return -1;
        const int elapsed = now - m_LastGetGoldTime;
        if (elapsed < kFortunePeriod) return kFortunePeriod - elapsed;
        // Elapsed time may be long; compare in 64 bits before narrowing to the cap.
        const int64_t earned = int64_t{elapsed / kFortunePeriod} * step;
        // Say the cap is 1000, 850 is already collected and 200 is newly earned: only 150 is
        // offered and the daily total becomes 1000.
        if (m_TodayGetGold + earned >= cap) {
            amount = cap - m_TodayGetGold;
            m_nPendingTodayGold = cap;
        } else {
            amount = static_cast<int>(earned);
            m_nPendingTodayGold = m_TodayGetGold + amount;
        }
    } else if (d == 1) {
        // Counts from 1 at midnight, so the first period of the new day is full at 00:09:59.
        const int s = secondsSinceLocalMidnight(now) + 1;
        if (m_TodayGetGold >= cap) {
            if (s < kFortunePeriod) return kFortunePeriod - s;
            amount = std::min((s / kFortunePeriod) * step, cap);
            m_nPendingTodayGold = amount;
        } else {
            const int today = s >= kFortunePeriod ? (s / kFortunePeriod) * step : 0;
            // Yesterday's uncollected rest is granted in full, plus today's periods. With a cap of
            // 1000, 300 collected yesterday and 200 earned today, the offer is 700 + 200 = 900,
            // and only the 200 count towards today.
            amount = cap - m_TodayGetGold + today;
            m_nPendingTodayGold = today;
            // One collection never exceeds the cap. In the same example with 500 earned today,
            // 1200 is cut to 1000: 700 belong to yesterday and 300 to today. Today's share
            // therefore equals what was collected yesterday, which is why that value becomes the
            // new daily total.
            if (amount >= cap) {
                amount = cap;
                m_nPendingTodayGold = m_TodayGetGold;
            }
        }
    } else {
        // However long the absence, a single cap is offered, and none of it counts towards today.
        amount = cap;
        m_nPendingTodayGold = 0;
    }
    // Remembers the moment the amount was computed, so that collecting moves the last time to
    // exactly that point and not to a later clock reading.
    m_nFortuneSnapshot = now;
    m_CanGetGold = std::min(amount, cap);
    return 0;
}

int PersonData::getCanGetGold(int collect) {
    WriteLog("m_LastGetGoldTime = %d", m_LastGetGoldTime);
    m_CanGetGold = 0;
    // When nothing is ready the result is the gain of one period, not a collectable amount. With
    // collect at 0 or below a ready amount is only previewed; above 0 it is paid, and the time and
    // daily total are saved so it cannot be collected again.
    if (getFortuneTime() != 0) return fortuneStep();
    if (collect > 0) {
        addGoldCount(m_CanGetGold);
        m_LastGetGoldTime = m_nFortuneSnapshot;
        m_TodayGetGold = m_nPendingTodayGold;
        SaveFortuneInfo();
    }
    WriteLog("m_CanGetGold = %d", m_CanGetGold);
    return m_CanGetGold;
}

int PersonData::buyFortuneGod() {
    WriteLog("m_HaveFortuneGod = %d", m_HaveFortuneGod);
    // Two levels at most; -1 means nothing was bought.
    if (m_HaveFortuneGod >= 2) return -1;
    // Earning starts afresh on the first purchase, and also when getFortuneTime gives -1. In the
    // other cases the running period and today's total are kept.
    if (m_HaveFortuneGod == 0 || getFortuneTime() == -1) {
        m_LastGetGoldTime = now32();
        m_TodayGetGold = 0;
    }
    ++m_HaveFortuneGod;
    SaveFortuneInfo();
    return m_HaveFortuneGod;
}

void PersonData::SaveFortuneInfo() {
    // Zeroed first so the unused bytes are defined. Offsets 6, 10 and 14 must match
    // LoadFortuneInfo.
    unsigned char blob[64] = {};
    writeInt(blob, 6, m_HaveFortuneGod);
    writeInt(blob, 10, m_LastGetGoldTime);
    writeInt(blob, 14, m_TodayGetGold);
    SetDataForKey(kFortuneKey, blob, 64);
}

void PersonData::LoadFortuneInfo() {
    unsigned char blob[64];
    GetDataForKey(kFortuneKey, blob, 64);
    m_HaveFortuneGod = readInt(blob, 6);
    m_LastGetGoldTime = readInt(blob, 10);
    m_TodayGetGold = readInt(blob, 14);
}

// ---- walkthroughs ----

void PersonData::buyCrarckGuide(int n) {
    if (m_nCrarckGuide < 0) m_nCrarckGuide = 0;
    m_nCrarckGuide += n;
    SaveCrarckGuide();
}

// Takes one walkthrough and saves at once; -1 means there was none to take.
int PersonData::useCrarckGuide() {
    if (m_nCrarckGuide <= 0) return -1;
    --m_nCrarckGuide;
    SaveCrarckGuide();
    return 0;
}

void PersonData::SaveCrarckGuide() {
    unsigned char blob[32] = {};
    writeInt(blob, 6, m_nCrarckGuide);
    SetDataForKey(kCrarckGuideKey, blob, 32);
}

int PersonData::getGuanKaUse(int level) const {
    if (level < 1 || level > 10) return 0;
    return m_GuanKa[level - 1];
}

void PersonData::setGuanKaUse(int level) {
    // A mark can only be set, and a level that already has it causes no write. Levels run from 1
    // to 10, the array from 0 to 9.
    if (level < 1 || level > 10 || m_GuanKa[level - 1] == 1) return;
    m_GuanKa[level - 1] = 1;
    SaveGuanKa();
}

void PersonData::SaveGuanKa() {
    unsigned char blob[64] = {};
    for (int i = 0; i < 10; ++i) writeInt(blob, 8 + 4 * i, m_GuanKa[i]);
    SetDataForKey(kGuanKaKey, blob, 64);
}

// ---- broke gold and first-time flags ----

void PersonData::setBrokeGold(int n) {
    m_nBrokeGold = n;
    SaveBrokeGold();
}

void PersonData::setFirstPassEndGame(int n) {
    m_nFirstPassEndGame = n;
    SaveBrokeGold();
}

void PersonData::setFirstGetLuck(int n) {
    m_nFirstGetLuck = n;
    SaveBrokeGold();
}

// Three values share this record and each save rewrites them all, so init must have loaded all
// three before any of their setters runs, or the other two would be overwritten.
void PersonData::SaveBrokeGold() {
    unsigned char blob[32] = {};
    writeInt(blob, 8, m_nBrokeGold);
    writeInt(blob, 12, m_nFirstPassEndGame);
    writeInt(blob, 16, m_nFirstGetLuck);
    SetDataForKey(kBrokeGoldKey, blob, 32);
}

// ---- goods ----

void PersonData::RequestByGoodsInfo(int goodsId, std::string orderId, int amount, int delivered) {
    const bool known = goodsId >= 1 && goodsId <= 12;
    // Ids 4 to 9 count as delivered only for a positive value, the others for any non-zero one. An
    // undelivered call only reports a charge request to analytics; a delivered unknown id is
    // ignored.
    const bool goldGoods = goodsId <= 3 || goodsId >= 10;
    const bool deliver = goldGoods ? delivered != 0 : delivered > 0;
    if (deliver) {
        if (!known) return;
        switch (goodsId) {
            case 4:
                BuyNoteCard(7);
                // Adds no gold; as in init, the zero amount is there to get the player record
                // saved.
                addGoldCount(0);
                break;
            case 5:
                buyFortuneGod();
                addGoldCount(0);
                break;
            case 6:
                buyCrarckGuide(3);
                addGoldCount(0);
                break;
            case 7:
                setBuyNewPlayer(true);
                addGoldCount(kGoods[7].gold);
                break;
            case 8:
                setBuyLimited(true);
                addGoldCount(kGoods[8].gold);
                break;
            case 9:
                BuyNoteCard(7);
                setBuyFestival(true);
                addGoldCount(kGoods[9].gold);
                break;
            case 10:
                // An amount below 2000 is added on top, so 1500 gives 221500; from 2000 up only
                // the table's 220000 is paid.
                addGoldCount(kGoods[10].gold + (amount < 2000 ? amount : 0));
                break;
            case 12:
                BuyNoteCard(2);
                buyCrarckGuide(1);
                addGoldCount(kGoods[12].gold);
                break;
            default:  // 1, 2, 3, 11: gold only
                addGoldCount(kGoods[goodsId].gold);
                break;
        }
        return;
    }
    const Goods& g = kGoods[known ? goodsId : 0];
    platform::analytics::onChargeRequest(orderId, g.name, g.price, "CNY", g.gold,
                                         CallGetChannelID());
}

// ---- text helpers ----

int PersonData::getCH(int exp, int& current, int& next) {
    // Counts the thresholds at or below exp; the level is one more. 299 gives level 1 and 300
    // gives level 2. From 50000000 on the level is 18 and no longer rises.
    int index = 0;
    while (index < kExpLevels && kExpThresholds[index] <= exp) ++index;
    // At or above the last threshold the top level is reached and its bar is full.
    if (index == kExpLevels) {
        next = current = kExpThresholds[kExpLevels - 1];
        return kExpLevels;
    }
    const int level = index + 1;
    next = kExpThresholds[index];
    current = level <= 2 ? exp : exp - kExpThresholds[index - 1];
    return level;
}

std::string PersonData::changeGoldToString(int n) {
    if (n < 10000000) return std::to_string(n);
    // Whole ten-thousands, with the rest cut off: 12345678 becomes "1234;".
    return std::to_string(n / 10000) + ";";
}

void PersonData::GetDataForKey(const char* key, unsigned char* out, int size) {
    if (out == nullptr || size <= 0) return;
    std::memset(out, 0, static_cast<std::size_t>(size));
    const std::vector<uint8_t> blob = prefs::getBlob(key);
    // An empty vector may have a null data pointer, which memcpy must not get. A shorter record
    // leaves zeros in the tail, a longer one is cut to size.
    if (!blob.empty())
        std::memcpy(out, blob.data(),
                    std::min<std::size_t>(blob.size(), static_cast<std::size_t>(size)));
}

void PersonData::SetDataForKey(const char* key, const unsigned char* data, int size) {
    if (data == nullptr || size < 0) return;
    prefs::setBlob(key, std::vector<uint8_t>(data, data + size));
}
