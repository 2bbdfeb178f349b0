// The record database: creation, loading, saving, the text form and the failures that must
// not cost the player's stored progress.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "Clock.h"
#include "Manage_PlayUserInfo.h"
#include "WriteLog.h"
#include "budget_vfs.h"
#include "record_fixture_values.h"
#include "record_test_support.h"

namespace {

// Compared byte for byte with the text SQLite keeps in sqlite_master, so even the blank before the
// closing parenthesis matters. One test also executes it to set up an existing table.
const char kCreateLiteral[] =
    "CREATE TABLE table2001 (guid varchar(256),version varchar(64),md5 varchar(2048) )";

// Gives each test an empty temporary folder for both the database and the log, and a clock
// standing at 9:00 on 10 March 2024, so two start-ups within one test fall on the same day unless
// the test sets another clock.
class RecordStore : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_folder.path().empty());
        SetMySqliteDbFolder(m_folder.path().c_str());
        SetWriteLogFolder(m_folder.path().c_str());
    }
    // Runs before the members are destroyed, so logging has left the temporary folder by the time
    // m_folder goes away.
    void TearDown() override { SetWriteLogFolder(nullptr); }

    std::string dbPath() const { return m_folder.file("reruvavu"); }

    // A stored record with recognisable values, written by a first start-up.
    void storeRecordWithGold(int gold) {
        // Needs a folder without a record, since the start-up must return 1. A failed ASSERT here
        // leaves only this helper, and the calling test goes on.
        Manage_PlayUserInfo first;
        ASSERT_EQ(startUp(first), 1);
        first.SetPlayerGold(gold);
        first.m_nExp = 42;
        ASSERT_EQ(first.MyFlushDatatoSqlite(), 0);
    }

    BudgetVfs m_vfs;  // a pass-through whose lock waits return at once
    TempFolder m_folder;
    ManualClock m_clock{ManualClock(0, 8 * 3600).at(2024, 3, 10, 9), 8 * 3600};
    // Declared after m_clock because it is built from it; members are destroyed in reverse order,
    // so the scope ends while the clock still exists.
    ScopedClock m_scoped{m_clock};
};

TEST_F(RecordStore, FreshFolderCreatesTheTableAndTheRecordRow) {
    Manage_PlayUserInfo record;
    EXPECT_EQ(startUp(record), 1);

    const StoredRow row = readStoredRow(dbPath());
    EXPECT_EQ(row.tableSql, kCreateLiteral);
    EXPECT_EQ(row.rows, 1);
    EXPECT_EQ(row.guid, kRecordKey);
    EXPECT_EQ(row.version, "2");
    // The text has two hex digits for each byte, so 688 characters stand for a record of 344
    // bytes. Character 184 below is therefore byte 92, where the gold field begins.
    ASSERT_EQ(row.md5.size(), 688u);
    EXPECT_EQ(row.md5, recordText(record));
    EXPECT_EQ(row.md5.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    // 2000 gold is stored biased as 2123 = 0x084B, little-endian.
    EXPECT_EQ(row.md5.substr(184, 8), "4B080000");
    EXPECT_EQ(row.md5.substr(0, 8), "99000000");  // marker 153
    EXPECT_EQ(record.GetPlayerGold(), 2000);
}

TEST_F(RecordStore, NewPlayerRecordValues) {
    Manage_PlayUserInfo r;
    // Views the stored base part as raw bytes, so that positions in the record can be checked
    // independently of the field names.
    const unsigned char* bytes =
        reinterpret_cast<const unsigned char*>(static_cast<const Player_Manarger_DB_Base*>(&r));
    EXPECT_STREQ(r.m_szGuid, kRecordKey);
    // Currency fields hold the value plus a bias of 123: the 2000 starting gold is kept as 2123,
    // and an empty currency as 123 rather than 0.
    EXPECT_EQ(r.m_nGold, 2123);
    for (int32_t biased : {r.m_nCurrency96, r.m_EliteCard, r.m_nCurrency104, r.m_nCurrency108}) {
        EXPECT_EQ(Manage_PlayUserInfo::Unbiased(biased), 0);
    }
    EXPECT_EQ(r.m_nLoginDays, 1);
    EXPECT_EQ(r.m_nLoginRewardOpen, 1);
    EXPECT_EQ(r.m_nCounter152, 3);
    EXPECT_EQ(r.m_LoginStartTime, m_clock.now());
    EXPECT_EQ(r.m_CountiuneDayLastTime, m_clock.now());
    EXPECT_EQ(r.GetOpenAndClosePlayMode(4010), 1);
    EXPECT_EQ(r.GetOpenAndClosePlayMode(4020), 0);
    // Six groups of eleven bytes fill positions 243 to 308. In each group only the second byte
    // starts at 1, for example byte 244 in the first group and byte 255 in the second.
    for (int g = 0; g < 6; ++g) {
        for (int i = 0; i < 11; ++i) EXPECT_EQ(bytes[243 + g * 11 + i], i == 1 ? 1 : 0);
    }
}

TEST_F(RecordStore, SecondStartUpLoadsWhatTheFirstSaved) {
    Manage_PlayUserInfo first;
    ASSERT_EQ(startUp(first), 1);
    first.SetPlayerGold(98765);
    first.m_AllPlayCount = 77;
    first.SetRecordDeviceId("DEVICE-XYZ");
    ASSERT_EQ(first.SetRenWuIsFinsh(752, 1), 0);  // saves at once
    ASSERT_EQ(first.SetOpenAndClosePlayMode(4030, 3), 0);
    ASSERT_EQ(first.MyFlushDatatoSqlite(), 0);

    Manage_PlayUserInfo second;
    EXPECT_EQ(startUp(second), 0);
    // Compares the stored base part only. It can match exactly because the clock has not moved
    // between the two start-ups; a change of day would let the calendar rules alter the loaded
    // record.
    EXPECT_EQ(std::memcmp(static_cast<Player_Manarger_DB_Base*>(&first),
                          static_cast<Player_Manarger_DB_Base*>(&second), kRecordBytes),
              0);
    EXPECT_EQ(second.GetPlayerGold(), 98765);
    EXPECT_STREQ(second.m_szDeviceId, "DEVICE-XYZ");
    EXPECT_EQ(second.GetRenWuIsFinsh(752), 1);
    EXPECT_EQ(second.GetOpenAndClosePlayMode(4030), 3);
    const StoredRow row = readStoredRow(dbPath());
    EXPECT_EQ(row.rows, 1);
    EXPECT_EQ(row.guid, kRecordKey);
    EXPECT_EQ(row.version, "2");
}

TEST_F(RecordStore, FixtureDatabaseOfAnEarlierBuildLoads) {
    // The environment variable takes precedence over the path compiled in, so the tests can run
    // against a source tree that has been moved.
    const char* source = std::getenv("DDZ_SOURCE_DIR");
    const std::string fixture =
        readFile(std::string(source != nullptr ? source : DDZ_DEFAULT_SOURCE_DIR) +
                 "/tests/fixtures/record/reruvavu");
    ASSERT_FALSE(fixture.empty());
    // Works on a copy in the temporary folder, because the start-up may write to the database and
    // the fixture has to stay as it is.
    writeFile(dbPath(), fixture);

    // 13:00 on the day the fixture was written, so the calendar rules see no new day and leave the
    // loaded values alone. The clock of the test class would be months later.
    ManualClock sameDay(fixtureTime() + 3600, kFixtureUtcOffset);
    ScopedClock scoped(sameDay);
    Manage_PlayUserInfo loaded;
    EXPECT_EQ(startUp(loaded), 0);
    Manage_PlayUserInfo expected;
    expected.ResetAllDataForCreateDBase();
    // A new record takes its login times from the current clock, which is an hour ahead of the
    // fixture, so both are set back before the texts are compared.
    expected.m_LoginStartTime = expected.m_CountiuneDayLastTime = fixtureTime();
    fillFixtureRecord(expected);
    EXPECT_EQ(recordText(loaded), recordText(expected));
    EXPECT_EQ(loaded.GetPlayerGold(), 123456);
    EXPECT_EQ(loaded.GetOpenAndClosePlayMode(4020), 3);
    EXPECT_EQ(loaded.GetRenWuIsFinsh(701), 1);
}

TEST_F(RecordStore, UnreadableRowKeepsTheNewPlayerAndIsReplacedAtTheNextSave) {
    Manage_PlayUserInfo ok;
    ASSERT_EQ(startUp(ok), 1);
    const std::string good = recordText(ok);
    std::string lower = good;
    lower[10] = 'a';
    std::string nonHex = good;
    nonHex[300] = 'G';
    // Each text breaks one rule: 686 characters are valid hex but one byte short, 687 leave half a
    // pair, and 690 are one byte too long. The lower-case and non-hex texts have the right length,
    // so only the check of the characters can refuse them.
    const std::string cases[] = {
        "",    "NULL", good.substr(0, 686), good.substr(0, 687), good + "00",
        lower, nonHex, good.substr(0, 100)};
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.size());
        ASSERT_TRUE(execOn(dbPath(), "UPDATE table2001 SET md5='" + text + "'"));
        Manage_PlayUserInfo record;
        record.SetPlayerGold(555);  // must stay: nothing valid to take from the row
        // Creation returns 0 because the table and the row exist; it does not judge the text. Only
        // the load that follows finds the text unusable and returns -1.
        EXPECT_EQ(record.CreateMySqliteDataBase(), 0);
        EXPECT_EQ(record.MyFlushSqliteDataToThis(), -1);
        EXPECT_EQ(record.GetPlayerGold(), 555);
        EXPECT_EQ(record.m_nMarker, kRecordMarker);
        EXPECT_EQ(readStoredRow(dbPath()).md5, text);  // the load leaves the row
        EXPECT_EQ(record.MyFlushDatatoSqlite(), 0);
        EXPECT_EQ(readStoredRow(dbPath()).md5, recordText(record));
    }
}

TEST_F(RecordStore, DecoderTakesOnlyAWellFormedTextAndForcesTerminators) {
    Manage_PlayUserInfo source;
    // Fills both strings to the last byte without a terminator. The length of 39 expected at the
    // end shows that the decoder puts a zero at index 39 itself.
    std::memset(source.m_szGuid, 'K', sizeof source.m_szGuid);
    std::memset(source.m_szDeviceId, 'D', sizeof source.m_szDeviceId);
    source.m_nMarker = 7;
    source.SetPlayerGold(31337);
    const std::string text = recordText(source);

    Manage_PlayUserInfo target;
    const std::string before = recordText(target);
    for (const char* bad : {"", "0", "ABC", "zz"}) {
        EXPECT_EQ(target.SetFlushDbDatatoClassSQL(bad, kRecordBuildVersion), -1) << bad;
    }
    EXPECT_EQ(target.SetFlushDbDatatoClassSQL(nullptr, kRecordBuildVersion), -1);
    // A well-formed text is still refused under a different build version. The comparison below
    // proves that none of the refused calls changed a byte of the target.
    EXPECT_EQ(target.SetFlushDbDatatoClassSQL(text.c_str(), 1999), -1);
    EXPECT_EQ(recordText(target), before);

    ASSERT_EQ(target.SetFlushDbDatatoClassSQL(text.c_str(), kRecordBuildVersion), 0);
    EXPECT_EQ(target.GetPlayerGold(), 31337);
    // The text carries marker 7, yet the loaded record has the standard marker: the decoder sets
    // it instead of taking it over.
    EXPECT_EQ(target.m_nMarker, kRecordMarker);
    EXPECT_EQ(std::strlen(target.m_szGuid), 39u);
    EXPECT_EQ(std::strlen(target.m_szDeviceId), 39u);
}

TEST_F(RecordStore, HexCodingLimits) {
    const unsigned char bytes[3] = {0x00, 0xAB, 0xFF};
    char text[8];
    // The length goes in as the room available and comes out as the characters written. With 5,
    // two whole pairs fit and the odd character stays unused, so the result is 4.
    int length = 5;  // room for two pairs only
    EXPECT_EQ(EncryptionData(bytes, 3, text, &length), 0);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(std::string(text, 4), "00AB");
    length = 8;
    // No input bytes is a success with length 0, while a null buffer or no room at all is an
    // error.
    EXPECT_EQ(EncryptionData(bytes, 0, text, &length), 0);
    EXPECT_EQ(length, 0);
    length = 8;
    EXPECT_EQ(EncryptionData(bytes, 3, nullptr, &length), -1);
    length = 0;
    EXPECT_EQ(EncryptionData(bytes, 3, text, &length), -1);

    unsigned char out[4] = {9, 9, 9, 9};
    // Here the length counts bytes, not characters. Two of the three pairs are decoded, and the
    // third output byte keeps its filler 9.
    int produced = 2;  // the capacity stops the decoding
    EXPECT_EQ(DecryptionData("00ABFF", 6, out, &produced), 0);
    EXPECT_EQ(produced, 2);
    EXPECT_EQ(out[1], 0xAB);
    EXPECT_EQ(out[2], 9);
    // Covers an odd length, lower case, a letter past F, a sign that a general number parser would
    // accept, and the colon, which directly follows 9 in ASCII. A refusal sets the produced length
    // to 0 and leaves the output untouched.
    for (const char* bad : {"ABC", "ab", "0G", "-1", "0:"}) {
        std::memset(out, 9, sizeof out);
        produced = 4;
        EXPECT_EQ(DecryptionData(bad, int(std::strlen(bad)), out, &produced), -1) << bad;
        EXPECT_EQ(produced, 0);
        EXPECT_EQ(out[0], 9);
    }
}

TEST_F(RecordStore, OldVersionGoldComesOnlyFromAWellFormedText) {
    Manage_PlayUserInfo old;
    old.SetPlayerGold(7777);
    old.m_nExp = 999;
    const std::string text = recordText(old);

    Manage_PlayUserInfo record;
    record.SetPlayerGold(100);
    std::string lower = text;
    lower[2] = 'a';
    // Wrong lengths and wrong characters are both refused, and the 100 gold set before must
    // survive each attempt.
    for (const std::string& bad :
         {std::string(), text.substr(0, 687), text + "0", lower, std::string(688, 'X')}) {
        EXPECT_EQ(record.SetOldVerToNewVer(bad.c_str()), -1);
        EXPECT_EQ(record.GetPlayerGold(), 100);
    }
    EXPECT_EQ(record.SetOldVerToNewVer(nullptr), -1);
    EXPECT_EQ(record.SetOldVerToNewVer(text.c_str()), 0);
    EXPECT_EQ(record.GetPlayerGold(), 7777);
    EXPECT_EQ(record.m_nExp, 0);  // only the gold is taken over
}

TEST_F(RecordStore, OldVersionGoldComesOnlyFromARecordOfThisGame) {
    Manage_PlayUserInfo old;
    old.SetPlayerGold(7777);
    Manage_PlayUserInfo otherKey;
    otherKey.SetPlayerGold(9999);
    // Clears the whole field first, so that no tail of the usual key is left behind the terminator
    // of the other one.
    std::memset(otherKey.m_szGuid, 0, sizeof otherKey.m_szGuid);
    std::strcpy(otherKey.m_szGuid, "FJEFDZ3V-117D-8T62-M0X9-WI8UJWS89M95");
    Manage_PlayUserInfo noMarker;
    noMarker.SetPlayerGold(9999);
    noMarker.m_nMarker = 0;
    Manage_PlayUserInfo negative;
    negative.m_nGold = -5;
    Manage_PlayUserInfo lowest;
    lowest.m_nGold = INT32_MIN;
    Manage_PlayUserInfo highest;
    highest.m_nGold = INT32_MAX;
    // The texts are all well-formed hex of the right length, so the content decides: key, marker
    // and gold range. A refused text leaves the 2000 gold of a new player. The highest field is
    // accepted, since INT32_MAX less the bias is exactly the maximum gold.
    const struct {
        const char* name;
        std::string text;
        int result, gold;
    } cases[] = {
        {"688 zeros", std::string(kRecordTextChars, '0'), -1, 2000},
        {"another key", recordText(otherKey), -1, 2000},
        {"no marker", recordText(noMarker), -1, 2000},
        {"gold below its range", recordText(negative), -1, 2000},
        {"lowest gold field", recordText(lowest), -1, 2000},
        {"highest gold field", recordText(highest), 0, kRecordMaxGold},
        {"an old record", recordText(old), 0, 7777},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Manage_PlayUserInfo record;
        EXPECT_EQ(record.SetOldVerToNewVer(c.text.c_str()), c.result);
        EXPECT_EQ(record.GetPlayerGold(), c.gold);
    }
}

TEST_F(RecordStore, StoredGoldOutsideItsRangeReadsAsTheNearestEnd) {
    // Stored fields whose bias subtraction leaves 32 bits, and their neighbours.
    const struct {
        // The field as stored, the gold the getter reports and the plain unbiased value. Unbiased
        // stops at INT32_MIN: INT32_MIN + 122 less 123 would fall one below it, while INT32_MIN +
        // 124 gives INT32_MIN + 1. The getter additionally raises negative results to 0.
        int32_t stored;
        int gold;
        int unbiased;
    } cases[] = {
        {INT32_MIN, 0, INT32_MIN},
        {INT32_MIN + 122, 0, INT32_MIN},
        {INT32_MIN + 123, 0, INT32_MIN},
        {INT32_MIN + 124, 0, INT32_MIN + 1},
        {-1, 0, -124},
        {122, 0, -1},
        {123, 0, 0},
        {124, 1, 1},
        {INT32_MAX - 1, kRecordMaxGold - 1, INT32_MAX - 124},
        {INT32_MAX, kRecordMaxGold, INT32_MAX - 123},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Manage_PlayUserInfo source;
        source.m_nGold = c.stored;
        Manage_PlayUserInfo record;
        ASSERT_EQ(record.SetFlushDbDatatoClassSQL(recordText(source).c_str(), kRecordBuildVersion),
                  0);
        EXPECT_EQ(record.m_nGold, c.stored);  // the load keeps the field as stored
        EXPECT_EQ(record.GetPlayerGold(), c.gold);
        EXPECT_EQ(Manage_PlayUserInfo::Unbiased(c.stored), c.unbiased);
        // Adding starts from the clamped gold, not from the raw field: a stored -1 reads as 0 and
        // stays 0, and a stored 124 goes from 1 to 0.
        record.AddPlayerGold(-1);
        EXPECT_EQ(record.GetPlayerGold(), c.gold > 0 ? c.gold - 1 : 0);
        // 2 to the power of 33 does not fit in 32 bits, so the sum has to be formed in 64 bits
        // before it is clamped.
        record.AddPlayerGold(int64_t(1) << 33);
        EXPECT_EQ(record.GetPlayerGold(), kRecordMaxGold);
    }
}

TEST_F(RecordStore, UnwritableFolderKeepsPlayingWithASoundRecord) {
    writeFile(m_folder.file("plainfile"), "x");
    SetMySqliteDbFolder(m_folder.file("plainfile").c_str());  // a folder below a file
    Manage_PlayUserInfo record;
    EXPECT_EQ(startUp(record), -1);
    EXPECT_EQ(record.GetPlayerGold(), 2000);
    // Without a confirmed store every save reports -1, but changes still reach the record in
    // memory: 2000 plus 500 gives the 2500 checked at the end.
    EXPECT_FALSE(record.IsRecordStoreConfirmed());
    record.AddPlayerGold(500);
    EXPECT_EQ(record.MyFlushDatatoSqlite(), -1);
    EXPECT_EQ(record.SetRenWuIsFinsh(701, 1), -1);  // the flag stays in memory
    EXPECT_EQ(record.GetRenWuIsFinsh(701), 1);
    EXPECT_EQ(record.GetPlayerGold(), 2500);
}

TEST_F(RecordStore, FileThatIsNotADatabaseIsNeverWrittenOver) {
    // The bytes lack the SQLite file header, so the file cannot be opened as a database. Neither
    // the start-up nor the later save may replace it, as it might still be recoverable.
    const std::string junk(4096, 'J');
    writeFile(dbPath(), junk);
    Manage_PlayUserInfo record;
    EXPECT_EQ(startUp(record), -1);
    EXPECT_EQ(record.GetPlayerGold(), 2000);
    EXPECT_EQ(record.MyFlushDatatoSqlite(), -1);
    EXPECT_EQ(readFile(dbPath()), junk);
}

TEST_F(RecordStore, LockedDatabaseAtStartUpLosesNothingAndRecoversAtASavePoint) {
    storeRecordWithGold(5555);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath().c_str(), &other), SQLITE_OK);
    // A write-ahead log lets readers past a writer: only a connection holding the file
    // exclusively keeps the start-up from reading it.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);

    Manage_PlayUserInfo record;
    EXPECT_EQ(startUp(record), -1);
    EXPECT_EQ(record.GetPlayerGold(), 2000);  // playing on as a new player meanwhile
    EXPECT_EQ(record.MyFlushDatatoSqlite(), -1);

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    // Ending the transaction is not enough: in exclusive locking mode a connection keeps its file
    // lock until it closes.
    sqlite3_close(other);
    // Decodes the row into a separate record before the next save, to show that the failed
    // start-up and save left the 5555 gold in the file. The lambda returns the biased field, 5678.
    EXPECT_EQ(Manage_PlayUserInfo::Unbiased([&] {
                  Manage_PlayUserInfo probe;
                  probe.SetFlushDbDatatoClassSQL(readStoredRow(dbPath()).md5.c_str(),
                                                 kRecordBuildVersion);
                  return probe.m_nGold;
              }()),
              5555);
    // The next save point finds the stored record and keeps it instead of the stand-in.
    EXPECT_EQ(record.MyFlushDatatoSqlite(), 0);
    EXPECT_TRUE(record.IsRecordStoreConfirmed());
    EXPECT_EQ(record.GetPlayerGold(), 5555);
    EXPECT_EQ(record.m_nExp, 42);
    EXPECT_EQ(readStoredRow(dbPath()).md5, recordText(record));
}

TEST_F(RecordStore, ChangedFolderNeverTakesTheOldConfirmation) {
    storeRecordWithGold(5555);  // the stored record of the second folder
    TempFolder other;
    SetMySqliteDbFolder(other.path().c_str());
    Manage_PlayUserInfo record;
    // The second folder is empty, so this start-up creates a record there and confirms that store.
    // The confirmation must lapse with the change of folder, or the next save would put 2000 gold
    // over the stored 5555.
    ASSERT_EQ(startUp(record), 1);
    SetMySqliteDbFolder(m_folder.path().c_str());
    EXPECT_FALSE(record.IsRecordStoreConfirmed());
    EXPECT_EQ(record.MyFlushDatatoSqlite(), 0);
    EXPECT_EQ(record.GetPlayerGold(), 5555);  // loaded, not written over
}

TEST_F(RecordStore, BusyWriterMakesTheSaveFailAndTheNextOneSucceed) {
    Manage_PlayUserInfo record;
    ASSERT_EQ(startUp(record), 1);
    const std::string stored = readStoredRow(dbPath()).md5;
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath().c_str(), &other), SQLITE_OK);
    // Takes the write lock only, so the row can still be read while the save is refused.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    record.AddPlayerGold(300);
    EXPECT_EQ(record.MyFlushDatatoSqlite(), -1);
    EXPECT_EQ(readStoredRow(dbPath()).md5, stored);
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // This store was confirmed at start-up, so the repeated save writes the record in memory with
    // its 300 extra gold instead of loading the older row.
    EXPECT_EQ(record.MyFlushDatatoSqlite(), 0);
    EXPECT_EQ(readStoredRow(dbPath()).md5, recordText(record));
    EXPECT_EQ(record.GetPlayerGold(), 2300);
}

TEST_F(RecordStore, SaveRestoresAMissingRowOrTable) {
    Manage_PlayUserInfo record;
    ASSERT_EQ(startUp(record), 1);
    for (const char* removal : {"DELETE FROM table2001", "DROP TABLE table2001"}) {
        SCOPED_TRACE(removal);
        ASSERT_TRUE(execOn(dbPath(), removal));
        // Changes the record text in each round, so a row left from the previous round could not
        // pass the comparison.
        record.AddPlayerGold(1);
        EXPECT_EQ(record.MyFlushDatatoSqlite(), 0);
        const StoredRow row = readStoredRow(dbPath());
        EXPECT_EQ(row.tableSql, kCreateLiteral);
        EXPECT_EQ(row.rows, 1);
        EXPECT_EQ(row.version, "2");
        EXPECT_EQ(row.md5, recordText(record));
    }
}

TEST_F(RecordStore, MissingRowInAnExistingTableIsCreated) {
    ASSERT_TRUE(execOn(dbPath(), kCreateLiteral));
    ASSERT_TRUE(execOn(dbPath(), "INSERT INTO table2001 VALUES('someone-else','2','00')"));
    Manage_PlayUserInfo record;
    // A table without a row for this game's key counts as newly created, just like an empty
    // folder.
    EXPECT_EQ(startUp(record), 1);
    const StoredRow row = readStoredRow(dbPath());
    EXPECT_EQ(row.rows, 2);  // the foreign row stays
    // Compares two loaded records because readStoredRow keeps only the first row, which belongs to
    // the other key here.
    Manage_PlayUserInfo again;
    EXPECT_EQ(startUp(again), 0);
    EXPECT_EQ(recordText(again), recordText(record));
}

TEST_F(RecordStore, TaskAndLevelPositions) {
    struct Case {
        int id;
        // Byte position in the record. Tasks 701 to 705 take bytes 205 to 209, 751 to 761 take 210
        // to 220, and 2010 to 2060 go in steps of ten from 221 to 226. Tasks 706 and 707 come
        // last, at 229 and 230, so the positions do not follow the numbers.
        int offset;
    };
    const Case tasks[] = {{701, 205},  {705, 209},  {751, 210},  {761, 220}, {2010, 221},
                          {2060, 226}, {4050, 227}, {4110, 228}, {706, 229}, {707, 230}};
    Manage_PlayUserInfo record;
    ASSERT_EQ(startUp(record), 1);
    for (const Case& c : tasks) {
        SCOPED_TRACE(c.id);
        // Cleared first, so the 01 read from byte 204 must come from this call.
        record.m_RenWuChangeFlag = 0;
        EXPECT_EQ(record.SetRenWuIsFinsh(c.id, 1), 0);
        const std::string stored = readStoredRow(dbPath()).md5;
        EXPECT_EQ(stored.substr(c.offset * 2, 2), "01");
        EXPECT_EQ(stored.substr(204 * 2, 2), "01");  // task-change flag
        EXPECT_EQ(record.GetRenWuIsFinsh(c.id), 1);
        // Setting the task back to 0 must also leave the change flag at 0, because the loop of
        // refused numbers expects 0 without clearing it.
        EXPECT_EQ(record.SetRenWuIsFinsh(c.id, 0), 0);
    }
    // Covers numbers just outside each range and, with 2015, one that lies between two steps of
    // ten. A refused call must not raise the change flag.
    for (int notTask : {700, 708, 750, 762, 2000, 2015, 2070, 4040, 0, -1}) {
        EXPECT_EQ(record.GetRenWuIsFinsh(notTask), 0) << notTask;
        EXPECT_EQ(record.SetRenWuIsFinsh(notTask, 1), -1);
        EXPECT_EQ(record.m_RenWuChangeFlag, 0);
    }
    // Levels run from 4010 to 4110 in steps of ten and map to indexes 0 to 10. Index 10 is byte
    // 242, the last one before the groups that start at 243.
    EXPECT_EQ(Manage_PlayUserInfo::PlayModeStateIndex(4010), 0);
    EXPECT_EQ(Manage_PlayUserInfo::PlayModeStateIndex(4110), 10);
    for (int notLevel : {4000, 4015, 4120, 1010, 5000}) {
        EXPECT_EQ(record.GetOpenAndClosePlayMode(notLevel), 0) << notLevel;
        EXPECT_EQ(record.SetOpenAndClosePlayMode(notLevel, 1), -1);
    }
    record.m_PlayModeChangeFlag = 0;
    EXPECT_EQ(record.SetOpenAndClosePlayMode(4110, 3), 0);
    EXPECT_EQ(record.m_PlayModeChangeFlag, 1);
    EXPECT_EQ(recordText(record).substr(242 * 2, 2), "03");
}

TEST_F(RecordStore, GoldIsClampedIntoItsStoredRange) {
    Manage_PlayUserInfo record;
    record.SetPlayerGold(-5);
    EXPECT_EQ(record.GetPlayerGold(), 0);
    record.SetPlayerGold(100);
    record.AddPlayerGold(int64_t(1) << 40);
    // The bias has to fit into the field as well, so the highest gold is 2147483647 less 123,
    // which is 2147483524.
    EXPECT_EQ(record.GetPlayerGold(), INT32_MAX - g_randMinData);
    record.AddPlayerGold(-(int64_t(1) << 40));
    EXPECT_EQ(record.GetPlayerGold(), 0);
}

TEST_F(RecordStore, BuildersKnowOnlyTheirVersionAndKinds) {
    Manage_PlayUserInfo record;
    char buffer[1024];
    EXPECT_EQ(
        record.GetFlushDatatoSqlitedbSQL(buffer, sizeof buffer, kSqlCreate, kRecordBuildVersion),
        0);
    EXPECT_STREQ(buffer, kCreateLiteral);
    // The 2 in the version column of the row is not the version the builders accept; they want
    // kRecordBuildVersion.
    EXPECT_EQ(record.GetFlushDatatoSqlitedbSQL(buffer, sizeof buffer, kSqlCreate, 2), -1);
    EXPECT_EQ(record.GetFlushDatatoSqlitedbSQL(buffer, sizeof buffer, 20005, kRecordBuildVersion),
              -1);
    // The text needs 689 bytes with its terminator, so a buffer of exactly 688 is refused rather
    // than filled with a cut text.
    EXPECT_EQ(record.GetFlushDatatoSqlitedbSQL(buffer, 688, kSqlRecordText, kRecordBuildVersion),
              -1);
    EXPECT_EQ(record.GetFlushDatatoSqlitedbSQL(buffer, 20, kSqlCreate, kRecordBuildVersion), -1);
    // Identifiers are never taken from values.
    EXPECT_EQ(record.MyUpdateSQLExec("table2001; DROP TABLE x", "md5", "0", "guid", kRecordKey),
              -1);
    EXPECT_EQ(record.MyGetValueSQLExec("table2001", "md5", "guid='' OR 1=1 --", "x"), nullptr);
}

}  // namespace
