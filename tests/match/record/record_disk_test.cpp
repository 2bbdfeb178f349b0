// The record under a small or failing disk, a lock held by another connection, and stored rows
// the decoder rejects: what is stored is never corrupted, written over or lost, and the first
// save that can succeed stores the current record.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "Clock.h"
#include "Manage_PlayUserInfo.h"
#include "WriteLog.h"
#include "budget_vfs.h"
#include "ddzProject.h"
#include "record_test_support.h"

namespace {

constexpr int kPage = 4096;

class RecordDisk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_vfs.registered());
        ASSERT_FALSE(m_folder.path().empty());
        SetMySqliteDbFolder(m_folder.path().c_str());
        SetWriteLogFolder(m_folder.path().c_str());
    }
    void TearDown() override { SetWriteLogFolder(nullptr); }

    std::string dbPath() const { return m_folder.file("reruvavu"); }
    std::string storedText() const { return readStoredRow(dbPath()).md5; }

    // The value and storage class of every kept row, in the order kept.
    std::string keptRows() const {
        std::string out;
        sqlite3* db = nullptr;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_open_v2(dbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db,
                               "SELECT typeof(md5) || ':' || hex(md5) || ':' || guid || ':' || "
                               "version FROM table2001_unreadable ORDER BY rowid",
                               -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                out += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                out += '\n';
            }
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }

    BudgetVfs m_vfs;  // first: every connection of the test goes through it
    TempFolder m_folder;
    ManualClock m_clock{ManualClock(0, 8 * 3600).at(2024, 3, 10, 9), 8 * 3600};
    ScopedClock m_scoped{m_clock};
};

std::string hexOf(const std::string& bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

TEST_F(RecordDisk, SmallDiskKeepsEverySaveAndTheFilesStayAFewPages) {
    // 64 KiB for the database and its log: the log once grew by a page per save until the
    // disk was full, and from then on no save succeeded.
    m_vfs.setCapacity(16 * kPage);
    {
        Manage_PlayUserInfo record;
        ASSERT_EQ(startUp(record), 1);
        int64_t largest = 0;
        for (int save = 0; save < 300; ++save) {
            record.AddPlayerGold(1);
            ASSERT_EQ(record.MyFlushDatatoSqlite(), 0) << "save " << save;
            largest = std::max(largest, BudgetVfs::used());
        }
        EXPECT_FALSE(record.LastSaveFailed());
        EXPECT_LE(largest, 8 * kPage);
        EXPECT_EQ(storedText(), recordText(record));
        EXPECT_EQ(BudgetVfs::failedWrites(), 0);
    }
    Manage_PlayUserInfo again;
    EXPECT_EQ(startUp(again), 0);
    EXPECT_EQ(again.GetPlayerGold(), 2300);
}

TEST_F(RecordDisk, WritesFailingPastABudgetCorruptNothingAndTheNextSaveStoresTheRecord) {
    // Budgets that stop a save at each of its writes: the log's header, a frame's header, its
    // page, the checkpoint into the database. Full disk and failing device alike.
    const int64_t budgets[] = {
        0, 1, 24, 100, kPage, kPage + 24, kPage + 48, 2 * kPage + 100, 3 * kPage + 200, 5 * kPage};
    for (int error : {SQLITE_FULL, SQLITE_IOERR_WRITE}) {
        for (int64_t budget : budgets) {
            SCOPED_TRACE(testing::Message() << "error " << error << ", budget " << budget);
            TempFolder folder;
            ASSERT_FALSE(folder.path().empty());
            SetMySqliteDbFolder(folder.path().c_str());
            const std::string path = folder.file("reruvavu");
            Manage_PlayUserInfo record;
            ASSERT_EQ(startUp(record), 1);
            std::string lastStored = readStoredRow(path).md5;
            m_vfs.setError(error);
            m_vfs.setWriteBudget(budget);
            int failed = 0;
            for (int save = 0; save < 6; ++save) {
                record.AddPlayerGold(10);
                const int result = record.MyFlushDatatoSqlite();
                EXPECT_EQ(record.LastSaveFailed(), result != 0);
                if (result == 0) lastStored = recordText(record);
                failed += result != 0;
                // What is stored is always one whole record that was saved, never a mixture.
                EXPECT_EQ(readStoredRow(path).md5, lastStored) << "save " << save;
            }
            if (budget < kPage) {
                EXPECT_EQ(failed, 6);
            }
            m_vfs.lift();
            record.AddPlayerGold(1);
            EXPECT_EQ(record.MyFlushDatatoSqlite(), 0);
            EXPECT_FALSE(record.LastSaveFailed());
            EXPECT_EQ(readStoredRow(path).md5, recordText(record));
            EXPECT_TRUE(execOn(path, "PRAGMA integrity_check"));
            Manage_PlayUserInfo again;
            EXPECT_EQ(startUp(again), 0);
            EXPECT_EQ(again.GetPlayerGold(), 2061);
        }
    }
}

TEST_F(RecordDisk, FacadeReportsAFailedSaveUntilASavePointSucceeds) {
    ASSERT_EQ(ddzProject::Init(m_folder.path().c_str()), 0);
    EXPECT_EQ(ddzProject::manager_LastSaveFailed(), 0);
    m_vfs.setWriteBudget(0);
    EXPECT_EQ(ddzProject::manager_DataEntryTryGold(500), -1);
    EXPECT_EQ(ddzProject::manager_LastSaveFailed(), 1);
    EXPECT_EQ(ddzProject::manager_DataEntryTryGold(250), -1);  // the next save point fails too
    EXPECT_EQ(ddzProject::manager_LastSaveFailed(), 1);
    m_vfs.lift();
    EXPECT_EQ(ddzProject::manager_DataEntryTryGold(0), 0);
    EXPECT_EQ(ddzProject::manager_LastSaveFailed(), 0);
    Manage_PlayUserInfo stored;
    ASSERT_EQ(stored.SetFlushDbDatatoClassSQL(storedText().c_str(), kRecordBuildVersion), 0);
    EXPECT_EQ(stored.GetPlayerGold(), 2750);  // both failed saves' gold reached the disk
}

TEST_F(RecordDisk, LockOfAnotherConnectionIsWaitedForAndRetriedAtTheNextSave) {
    Manage_PlayUserInfo record;
    ASSERT_EQ(startUp(record), 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath().c_str(), &other), SQLITE_OK);
    auto release = [&] { sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr); };

    // Released while the save waits: the save goes through.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    m_vfs.onSleep(release);
    record.AddPlayerGold(100);
    EXPECT_EQ(record.MyFlushDatatoSqlite(), 0);
    EXPECT_GT(BudgetVfs::sleptMicros(), 0);
    EXPECT_EQ(storedText(), recordText(record));

    // Held across the whole save: it waits about as long as the preferences store would,
    // fails, keeps the stored row, and the next save after the release stores the record.
    const std::string stored = storedText();
    const int64_t sleptBefore = BudgetVfs::sleptMicros();
    m_vfs.onSleep(nullptr);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    record.AddPlayerGold(100);
    EXPECT_EQ(record.MyFlushDatatoSqlite(), -1);
    EXPECT_TRUE(record.LastSaveFailed());
    const int64_t waited = BudgetVfs::sleptMicros() - sleptBefore;
    EXPECT_GE(waited, 1000 * int64_t(kRecordBusyTimeoutMs) * 9 / 10);
    EXPECT_LE(waited, 1000 * int64_t(kRecordBusyTimeoutMs) * 11 / 10);
    EXPECT_EQ(storedText(), stored);
    release();
    EXPECT_EQ(record.MyFlushDatatoSqlite(), 0);
    EXPECT_FALSE(record.LastSaveFailed());
    EXPECT_EQ(storedText(), recordText(record));
    EXPECT_EQ(record.GetPlayerGold(), 2200);
    sqlite3_close(other);
}

TEST_F(RecordDisk, RejectedRowsAreKeptBeforeTheFirstSaveWritesOverThem) {
    Manage_PlayUserInfo first;
    ASSERT_EQ(startUp(first), 1);
    first.SetPlayerGold(4321);
    ASSERT_EQ(first.MyFlushDatatoSqlite(), 0);
    const std::string good = recordText(first);
    std::string lower = good;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    const std::string binary(
        reinterpret_cast<const char*>(static_cast<const Player_Manarger_DB_Base*>(&first)),
        kRecordBytes);
    struct Row {
        const char* name;
        std::string sqlValue;  // as an SQL literal
        std::string kept;      // typeof and hex of the kept value
    };
    const Row rows[] = {
        {"lower-case", "'" + lower + "'", "text:" + hexOf(lower)},
        {"too long", "'" + good + "00'", "text:" + hexOf(good + "00")},
        {"longer than the read buffer", "'" + good + good + "'", "text:" + hexOf(good + good)},
        {"space-padded", "' " + good + " '", "text:" + hexOf(" " + good + " ")},
        {"text as a blob", "x'" + hexOf(good) + "'", "blob:" + hexOf(good)},
        {"raw bytes as a blob", "x'" + hexOf(binary) + "'", "blob:" + hexOf(binary)},
    };
    std::string expectedKept;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(execOn(dbPath(), "UPDATE table2001 SET md5=" + row.sqlValue));
        expectedKept += row.kept + ":" + kRecordKey + ":2\n";
        // Two start-ups before any save keep the row once.
        for (int start = 0; start < 2; ++start) {
            Manage_PlayUserInfo record;
            EXPECT_EQ(startUp(record), 0);
            EXPECT_EQ(record.GetPlayerGold(), 2000);  // not loaded
            EXPECT_EQ(keptRows(), expectedKept);
        }
        Manage_PlayUserInfo record;
        EXPECT_EQ(startUp(record), 0);
        EXPECT_EQ(record.MyFlushDatatoSqlite(), 0);
        EXPECT_EQ(storedText(), recordText(record));
        EXPECT_EQ(keptRows(), expectedKept);
    }
}

TEST_F(RecordDisk, RejectedRowThatCannotBeKeptIsNeverWrittenOver) {
    {
        Manage_PlayUserInfo first;
        ASSERT_EQ(startUp(first), 1);
    }
    const std::string bad = std::string(kRecordTextChars, 'a');
    ASSERT_TRUE(execOn(dbPath(), "UPDATE table2001 SET md5='" + bad + "'"));
    m_vfs.setWriteBudget(0);
    Manage_PlayUserInfo record;
    EXPECT_EQ(startUp(record), 0);
    EXPECT_FALSE(record.IsRecordStoreConfirmed());
    EXPECT_TRUE(record.LastSaveFailed());
    record.AddPlayerGold(7);
    EXPECT_EQ(record.MyFlushDatatoSqlite(), -1);
    EXPECT_EQ(storedText(), bad);
    m_vfs.lift();
    EXPECT_EQ(record.MyFlushDatatoSqlite(), 0);
    EXPECT_EQ(storedText(), recordText(record));
    EXPECT_EQ(record.GetPlayerGold(), 2007);
    EXPECT_EQ(keptRows(), "text:" + hexOf(bad) + ":" + kRecordKey + ":2\n");
}

}  // namespace
