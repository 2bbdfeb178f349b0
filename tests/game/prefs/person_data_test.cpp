/*
 * Checks the player's saved record against a clock the tests move by hand: defaults, settings,
 * timed goods, deliveries and the import of an older record. Most tests change the person, close
 * and reopen the engine over the same folder, and read the values back, so only what reached
 * storage counts. Others write raw blobs under the storage keys to fix the byte layout and the
 * handling of short data. The timed goods are driven by moving the clock forwards, over midnight
 * and backwards. Folders, clock and engine belong to the fixture, and the engine has to be closed
 * before another one is opened.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "Clock.h"
#include "PersonData.h"
#include "Player_Manarger_DB_Base.h"
#include "ddzProject.h"
#include "engine/storage/user_storage.h"
#include "game_test_support.h"
#include "platform/analytics.h"
#include "platform/desktop_host.h"
#include "platform/host_app.h"

namespace {

// A host that hands over an older installation's record.
class OldVersionHost : public platform::DesktopHost {
public:
    explicit OldVersionHost(std::string hex) : m_hex(std::move(hex)) {}
    std::string getOldVerInfo() override { return m_hex; }
    // The import takes the player's name from here, and the three bytes at the end are one
    // non-ASCII character that must come through whole.
    std::string getPhoneName() override { return "Pixel \xE5\xBC\xA0"; }

private:
    std::string m_hex;
};

// The 344-byte record text with only the gold (biased, at offset 92) set.
// An older installation's record: the marker, the record key, and the gold.
std::string oldRecordWithGold(int gold) {
    // Everything not set below stays zero. The result is 688 hex digits, two for each byte.
    unsigned char bytes[344] = {};
    bytes[0] = static_cast<unsigned char>(kRecordMarker);
    const char key[] = "FJEFDZ3V-117D-8T62-M0X9-WI8UJWS89M94";
    // Stops one short of sizeof, which counts the closing zero, so the 36 characters fill bytes 4
    // to 39.
    for (size_t i = 0; i + 1 < sizeof key; ++i) bytes[4 + i] = static_cast<unsigned char>(key[i]);
    // The bias is added before the number is split, and the unsigned type keeps the shifts below
    // well defined. The lowest byte goes first.
    const auto v = static_cast<uint32_t>(gold + g_randMinData);
    for (int i = 0; i < 4; ++i) bytes[92 + i] = static_cast<unsigned char>(v >> (8 * i));
    std::string hex;
    // Room for two digits and the closing zero. The fixed width keeps leading zeros, so a byte's
    // place in the text is always twice its offset.
    char two[3];
    for (unsigned char b : bytes) {
        std::snprintf(two, sizeof two, "%02X", b);
        hex += two;
    }
    return hex;
}

// Members are built in the order declared and destroyed in reverse. The folders and the clock
// therefore exist before the engine starts and outlast it, which the order of the fields has to
// preserve.
class PersonDataTest : public ::testing::Test {
protected:
    PersonDataTest()
        : m_clock(0, 8 * 3600),  // a calendar eight hours ahead of UTC
          m_scoped(m_clock) {
        // The clock is set before the engine is built, so the first start already sees 10 March
        // 2024, 9:00 local time.
        m_clock.set(m_clock.at(2024, 3, 10, 9, 0));
        m_engine =
            std::make_unique<gametest::EngineSetup>(m_res.str(), m_writable.str(), false, true);
    }
    // Drops a host that a test has installed, so it does not reach the next test. This runs before
    // the members are destroyed.
    ~PersonDataTest() override { platform::setHost(nullptr); }

    // A new process: storage, preferences and the match engine are opened again.
    void restart() {
        // The reset cannot be left to the assignment below: that would build the new engine while
        // the old one is still open on the same folder.
        m_engine.reset();
        m_engine =
            std::make_unique<gametest::EngineSetup>(m_res.str(), m_writable.str(), false, true);
    }
    // Tests call this again after a restart and do not go on using the reference they had before.
    PersonData& person() { return *PersonData::getInstance(); }

    gametest::TempDir m_res;
    gametest::TempDir m_writable;
    ManualClock m_clock;
    ScopedClock m_scoped;
    std::unique_ptr<gametest::EngineSetup> m_engine;
};

}  // namespace

TEST_F(PersonDataTest, DefaultsOnTheFirstStart) {
    PersonData& p = person();
    EXPECT_TRUE(p.getPlayMusic());
    EXPECT_TRUE(p.getPlayEffect());
    EXPECT_TRUE(p.getShake());
    EXPECT_TRUE(p.getSex());
    EXPECT_EQ(p.getAge(), 20);
    EXPECT_EQ(p.getLastPlayGame(), 0);
    // The first start counts itself, so the number of runs is 1 and not 0.
    EXPECT_EQ(p.getRunTimes(), 1);
    EXPECT_TRUE(p.getBuyFestival());
    EXPECT_FALSE(p.getBuyNewPlayer());
    EXPECT_FALSE(p.getBuyLimited());
    EXPECT_EQ(p.getPayType(), 0);
    EXPECT_FLOAT_EQ(p.getUIScale(), 1.0f);
    EXPECT_EQ(p.getNoteCardIsUse(), 0);
    EXPECT_EQ(p.getFortuneGod(), 0);
    EXPECT_EQ(p.getCrarckGuide(), 0);
    EXPECT_EQ(p.getGoldCount(), 2000);
}

TEST_F(PersonDataTest, EveryChangeIsWrittenAtOnceAndReadBackAfterARestart) {
    PersonData& p = person();
    p.setPlayMusic(false);
    p.setShake(false);
    p.setSex(false);
    p.setAge(33);
    p.setName("\xE5\xB0\x8F\xE6\x98\x8E");
    // The fraction is cut off, not rounded: 1020.9 is read back as 1020.
    p.setLastPlayGame(1020.9f);
    p.setGuideNoteShow(true);
    p.setBuyLimited(true);
    p.setBuyFestival(false);
    p.BuyNoteCard(1);
    p.buyCrarckGuide(2);
    // Unlocks one level only; level 4 is checked below to have stayed locked.
    p.setGuanKaUse(3);
    p.setBrokeGold(4);
    p.setFirstGetLuck(1);
    p.setPayType(true);  // memory only
    p.setUIScale(0.5f);  // memory only
    restart();
    PersonData& q = person();
    EXPECT_FALSE(q.getPlayMusic());
    // This one was never changed, so it shows that saving its neighbours leaves the default alone.
    EXPECT_TRUE(q.getPlayEffect());
    EXPECT_FALSE(q.getShake());
    EXPECT_FALSE(q.getSex());
    EXPECT_EQ(q.getAge(), 33);
    EXPECT_EQ(q.getName(), "\xE5\xB0\x8F\xE6\x98\x8E");
    EXPECT_EQ(q.getLastPlayGame(), 1020);
    EXPECT_TRUE(q.getGuideNoteShow());
    EXPECT_TRUE(q.getBuyLimited());
    EXPECT_FALSE(q.getBuyFestival());
    // The clock stands still over the restart, so the one day bought is still a full 86400
    // seconds.
    EXPECT_EQ(q.getNoteCardIsUse(), 86400);
    EXPECT_EQ(q.getCrarckGuide(), 2);
    EXPECT_EQ(q.getGuanKaUse(3), 1);
    EXPECT_EQ(q.getGuanKaUse(4), 0);
    EXPECT_EQ(q.getBrokeGold(), 4);
    EXPECT_EQ(q.getFirstGetLuck(), 1);
    EXPECT_EQ(q.getFirstPassEndGame(), 0);
    EXPECT_EQ(q.getRunTimes(), 2);
    EXPECT_EQ(q.getPayType(), 0);
    EXPECT_FLOAT_EQ(q.getUIScale(), 1.0f);
}

TEST_F(PersonDataTest, MissingOrShortBlobsLoadAsZeros) {
    eng::UserStorage& store = eng::UserStorage::getInstance();
    // The level is a four-byte field at offset 6, lowest byte first. Only its first byte is
    // present here, and with zeros for the rest it reads as 2.
    const unsigned char shortBlob[7] = {0, 0, 0, 0, 0, 0, 2};  // cut inside the level field
    ASSERT_TRUE(store.setDataForKey("Fortune_Data", shortBlob, sizeof shortBlob));
    ASSERT_TRUE(store.setDataForKey("RARCK_GUIDE", shortBlob, 5));  // cut before the count
    ASSERT_TRUE(store.setDataForKey("User_Date", shortBlob, 3));
    // The flag of level 1 sits at byte 8 and the blob ends at byte 12, so level 2 lies past the
    // end and must read as locked.
    unsigned char guanka[12] = {};
    guanka[8] = 1;  // level 1 unlocked, the rest cut off
    ASSERT_TRUE(store.setDataForKey("GUANKA_KEY", guanka, sizeof guanka));
    PersonData& p = person();
    EXPECT_EQ(p.getFortuneGod(), 2) << "the bytes that are there count, the rest are zeros";
    EXPECT_EQ(p.getCrarckGuide(), 0);
    EXPECT_EQ(p.getNoteCardIsUse(), 0);
    EXPECT_EQ(p.getGuanKaUse(1), 1);
    EXPECT_EQ(p.getGuanKaUse(2), 0);
    EXPECT_EQ(p.getBrokeGold(), 0);
    // Left unset on purpose of the check: the read has to fill all 64 bytes, although only five
    // are stored.
    unsigned char out[64];
    PersonData::GetDataForKey("RARCK_GUIDE", out, 64);
    for (unsigned char b : out) ASSERT_EQ(b, 0);
}

TEST_F(PersonDataTest, BlobLayoutIsLittleEndianAtTheFixedOffsets) {
    PersonData& p = person();
    p.BuyNoteCard(2);
    unsigned char blob[32];
    PersonData::GetDataForKey("User_Date", blob, 32);
    // Puts four bytes together with the lowest first. The top byte is made unsigned before the
    // shift, because shifting it as an int could run into the sign bit.
    const auto at = [&](int o) {
        return static_cast<int32_t>(blob[o] | blob[o + 1] << 8 | blob[o + 2] << 16 |
                                    static_cast<uint32_t>(blob[o + 3]) << 24);
    };
    // Offset 4 holds the time of the purchase and offset 8 the seconds bought, here two days.
    EXPECT_EQ(at(4), static_cast<int32_t>(m_clock.now()));
    EXPECT_EQ(at(8), 2 * 86400);
    EXPECT_EQ(eng::UserStorage::getInstance().getDataForKey("User_Date").size(), 32u);
}

TEST_F(PersonDataTest, CardCounterAcrossDaysAndAClockSetBack) {
    PersonData& p = person();
    p.BuyNoteCard(0);
    EXPECT_EQ(p.getNoteCardIsUse(), 0) << "less than a day buys nothing";
    p.BuyNoteCard(7);
    EXPECT_EQ(p.getNoteCardIsUse(), 7 * 86400);
    // One day and 60 seconds are used up, which leaves 6 days less 60 seconds of the 7.
    m_clock.advance(86400 + 60);
    EXPECT_EQ(p.getNoteCardIsUse(), 6 * 86400 - 60);
    m_clock.advance(-3 * 86400);  // set back: time neither spent nor granted
    EXPECT_EQ(p.getNoteCardIsUse(), 6 * 86400 - 60);
    // The clock is back at the moment of the earlier query, so nothing more has been spent. Time
    // counts only beyond the latest point already seen.
    m_clock.advance(3 * 86400);
    EXPECT_EQ(p.getNoteCardIsUse(), 6 * 86400 - 60);
    p.BuyNoteCard(1);  // adds on top of what is left
    EXPECT_EQ(p.getNoteCardIsUse(), 7 * 86400 - 60);
    // This runs 60 seconds past the end, and the rest stops at 0 and does not turn negative.
    m_clock.advance(7 * 86400);
    EXPECT_EQ(p.getNoteCardIsUse(), 0);
    restart();
    EXPECT_EQ(person().getNoteCardIsUse(), 0);
}

TEST_F(PersonDataTest, FortuneGodOnTheSameDay) {
    PersonData& p = person();
    // -2 means nothing has been bought, 0 that gold can be collected, a positive number the
    // seconds still to wait, and -1 that nothing can be collected now.
    EXPECT_EQ(p.getFortuneTime(), -2);
    EXPECT_EQ(p.buyFortuneGod(), 1);
    const int gold = p.getGoldCount();

    // Half of the ten-minute period has passed, so 600 - 300 = 300 seconds remain.
    m_clock.advance(5 * 60);
    EXPECT_EQ(p.getFortuneTime(), 300);
    EXPECT_EQ(p.getCanGetGold(1), 500) << "too early: the step is shown, nothing collected";
    EXPECT_EQ(p.getGoldCount(), gold);

    // Two full periods at 500 each make 1000. The five minutes left over are not carried into the
    // next period.
    m_clock.advance(20 * 60);  // 25 minutes after the purchase
    EXPECT_EQ(p.getFortuneTime(), 0);
    EXPECT_EQ(p.getCanGetGold(0), 1000) << "looking does not collect";
    EXPECT_EQ(p.getCanGetGold(1), 1000);
    EXPECT_EQ(p.getGoldCount(), gold + 1000);
    EXPECT_EQ(p.getFortuneTime(), 600) << "the period restarts at the collection";

    // The daily cap: ten hours later only the rest up to 9999 comes.
    m_clock.advance(10 * 3600);
    // Ten hours are 60 periods, or 30000 by count, but 1000 of the day's 9999 are already taken
    // and 8999 remain.
    EXPECT_EQ(p.getCanGetGold(1), 9999 - 1000);
    m_clock.advance(3600);
    EXPECT_EQ(p.getFortuneTime(), -1);
}

TEST_F(PersonDataTest, FortuneGodAcrossDayBoundaries) {
    struct Case {
        const char* name;
        int level;
        int collectedBefore;    // collected on the day of the last collection
        int lastHour, lastMin;  // local time of the last collection, 10 March
        int day, hour, min;     // local time of the query
        int expectTime;         // getFortuneTime
        int expectGold;         // getCanGetGold(1) when collectable
    };
    // Level 1 earns 500 in ten minutes up to 9999 a day; level 2 has a cap of 19999. With 9000
    // collected yesterday, 999 are still owed, and 20 minutes of the new day add two steps: 1999.
    // If yesterday was full, only today counts, so one hour gives 6 x 500 = 3000. Three minutes
    // after midnight the wait is 600 - 181 = 419 seconds, one second more than the 180 having
    // counted. Yesterday's rest and today's share together never exceed one day's cap.
    const Case cases[] = {
        {"two days later: the whole cap", 1, 0, 9, 0, 12, 0, 1, 0, 9999},
        {"two days later, level 2", 2, 5000, 9, 0, 13, 8, 0, 0, 19999},
        {"next day, cap not reached: yesterday's rest plus today", 1, 9000, 22, 0, 11, 0, 20, 0,
         999 + 1000},
        {"next day, cap not reached, before ten minutes", 1, 9000, 22, 0, 11, 0, 5, 0, 999},
        {"next day, cap reached, before ten minutes: wait", 1, 9999, 23, 0, 11, 0, 3, 600 - 181, 0},
        {"next day, cap reached: today's share", 1, 9999, 23, 0, 11, 1, 0, 0, 3000},
        {"next day, total above the cap", 1, 0, 23, 55, 11, 23, 0, 0, 9999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        PersonData& p = person();
        // The clock stands at the last collection while the blob is filled, because offset 10
        // takes its time from it; it moves to the query time only afterwards.
        m_clock.set(m_clock.at(2024, 3, 10, c.lastHour, c.lastMin));
        unsigned char blob[64] = {};
        auto put = [&](int o, int32_t v) {
            for (int i = 0; i < 4; ++i)
                blob[o + i] = static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i));
        };
        put(6, c.level);
        put(10, static_cast<int32_t>(m_clock.now()));
        put(14, c.collectedBefore);
        PersonData::SetDataForKey("Fortune_Data", blob, 64);
        // Makes the person take up the blob just written behind its back.
        p.LoadFortuneInfo();
        m_clock.set(m_clock.at(2024, 3, c.day, c.hour, c.min));
        EXPECT_EQ(p.getFortuneTime(), c.expectTime);
        if (c.expectTime == 0) {
            // The gold carries over from case to case, as they share one folder, so only the
            // difference is compared.
            const int gold = p.getGoldCount();
            EXPECT_EQ(p.getCanGetGold(1), c.expectGold);
            EXPECT_EQ(p.getGoldCount(), gold + c.expectGold);
        }
    }
}

TEST_F(PersonDataTest, FortuneGodWithTheClockSetBack) {
    PersonData& p = person();
    p.buyFortuneGod();
    m_clock.advance(3600);
    // One hour is six periods at level 1, 6 x 500.
    EXPECT_EQ(p.getCanGetGold(1), 3000);
    m_clock.advance(-7200);
    EXPECT_EQ(p.getFortuneTime(), -1) << "an earlier clock collects nothing";
    EXPECT_EQ(p.buyFortuneGod(), 2) << "and a purchase restarts the count from now";
    m_clock.advance(600);
    // Ten minutes now bring 1000, since the second purchase raised the level and with it the step.
    EXPECT_EQ(p.getCanGetGold(1), 1000);
    EXPECT_EQ(p.buyFortuneGod(), -1) << "level 2 is the top";
}

TEST_F(PersonDataTest, GoodsDelivery) {
    struct Case {
        int id;
        int amount;
        int gold;
        int noteDays;
        int guides;
    };
    // Goods 9 and 12 are bundles, while 13 and 0 deliver nothing. The amount matters for goods 10:
    // 600 is added to the 220000, but 2000 is not.
    const Case cases[] = {
        {1, 0, 60000, 0, 0},      {2, 0, 220000, 0, 0},  {3, 0, 350000, 0, 0},
        {4, 0, 0, 7, 0},          {6, 0, 0, 0, 3},       {7, 0, 2000, 0, 0},
        {8, 0, 500000, 0, 0},     {9, 0, 400000, 7, 0},  {10, 600, 220600, 0, 0},
        {10, 2000, 220000, 0, 0}, {11, 0, 122400, 0, 0}, {12, 0, 100000, 2, 1},
        {13, 0, 0, 0, 0},         {0, 0, 0, 0, 0},
    };
    // Each case opens an engine of its own over an empty folder, so the fixture's engine has to be
    // closed first.
    m_engine.reset();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Declared before the engine so that the folder is removed only after the engine has
        // closed.
        gametest::TempDir fresh;
        gametest::EngineSetup engine(m_res.str(), fresh.str(), false, true);
        PersonData& p = person();
        const int gold = p.getGoldCount();
        p.RequestByGoodsInfo(c.id, "", c.amount, 1);
        EXPECT_EQ(p.getGoldCount(), gold + c.gold);
        EXPECT_EQ(p.getNoteCardIsUse(), c.noteDays * 86400);
        EXPECT_EQ(p.getCrarckGuide(), c.guides);
    }
    // Opens the fixture's own folder again, which the cases above never touched, so the gold
    // starts from 2000.
    restart();
    PersonData& p = person();
    p.RequestByGoodsInfo(5, "", 0, 1);
    EXPECT_EQ(p.getFortuneGod(), 1);
    p.RequestByGoodsInfo(7, "", 0, 1);
    EXPECT_TRUE(p.getBuyNewPlayer());
    p.RequestByGoodsInfo(1, "", 0, -1);  // gold goods count any non-zero as delivered
    restart();
    // The starting 2000, then 2000 from goods 7 and 60000 from goods 1.
    EXPECT_EQ(person().getGoldCount(), 2000 + 2000 + 60000) << "deliveries are saved at once";
    EXPECT_EQ(person().getFortuneGod(), 1);
}

TEST_F(PersonDataTest, AnOrderNotYetPaidIsOnlyReported) {
    PersonData& p = person();
    // Events from the start or from an earlier test would upset the exact count of three below.
    platform::analytics::clearRecentEvents();
    const int gold = p.getGoldCount();
    p.RequestByGoodsInfo(2, "ORDER7", 0, 0);
    p.RequestByGoodsInfo(5, "ORDER8", 0, -1);  // non-gold goods need a positive flag
    p.RequestByGoodsInfo(99, "ORDER9", 0, 0);
    EXPECT_EQ(p.getGoldCount(), gold);
    EXPECT_EQ(p.getFortuneGod(), 0);
    // Each unpaid request leaves one event, in order. Goods without gold report 0.00 as the
    // amount, and the unknown number 99 is still reported, with an empty name and no price.
    const auto events = platform::analytics::recentEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], "charge_request\tORDER7\t22W Gold\t20.00\tCNY\t220000.00\tdesktop");
    EXPECT_EQ(events[1], "charge_request\tORDER8\tgold God\t15.00\tCNY\t0.00\tdesktop");
    EXPECT_EQ(events[2], "charge_request\tORDER9\t\t0.00\tCNY\t0.00\tdesktop");
}

TEST_F(PersonDataTest, AnOldInstallationsGoldIsSavedAtOnce) {
    m_engine.reset();
    gametest::TempDir fresh;
    // The host has to be in place before the engine starts, because the older record is taken over
    // during that first start.
    platform::setHost(std::make_unique<OldVersionHost>(oldRecordWithGold(50000)));
    {
        gametest::EngineSetup engine(m_res.str(), fresh.str(), false, true);
        EXPECT_EQ(person().getGoldCount(), 50000);
        EXPECT_EQ(person().getName(), "Pixel \xE5\xBC\xA0");
        // Leave without playing a hand: nothing else saves the record.
    }
    // The block above has closed the first engine, so this is a second run over the same folder
    // and sees only what was saved.
    gametest::EngineSetup again(m_res.str(), fresh.str(), false, true);
    EXPECT_EQ(person().getRunTimes(), 2);
    EXPECT_EQ(person().getGoldCount(), 50000);
}

// The functions are static and need no engine. The suite has a name of its own because GoogleTest
// does not let TEST and TEST_F share one.
TEST(PersonDataText, LevelsAndGold) {
    struct Level {
        int exp, level, current, next;
    };
    // Reaching a threshold moves up a level: 299 is still level 1, 300 is level 2. At 1500 the
    // first 1000 are taken off, which leaves 500 on the way to 2000.
    const Level levels[] = {
        {0, 1, 0, 300},
        {299, 1, 299, 300},
        {300, 2, 300, 1000},
        {1500, 3, 500, 2000},
        {99999999, 18, 49999999, 100000000},
        // At or above the last threshold the top level is answered.
        {100000000, 18, 50000000, 100000000},
        {2147483647, 18, 2097483647, 100000000},
    };
    for (const auto& l : levels) {
        SCOPED_TRACE(l.exp);
        int current = -7, next = -7;
        EXPECT_EQ(PersonData::getCH(l.exp, current, next), l.level);
        EXPECT_EQ(current, l.current);
        EXPECT_EQ(next, l.next);
    }
    // From 10000000 on the number is given in ten thousands with the remainder cut off: 12345678 /
    // 10000 is 1234. One less than the limit is still written out in full.
    EXPECT_EQ(PersonData::changeGoldToString(12345678), "1234;");
    EXPECT_EQ(PersonData::changeGoldToString(9999999), "9999999");
    EXPECT_EQ(PersonData::changeGoldToString(10000000), "1000;");
    EXPECT_EQ(PersonData::changeGoldToString(0), "0");
}
