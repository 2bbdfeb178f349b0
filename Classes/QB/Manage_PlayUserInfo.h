#pragma once
// The player's record together with its database: created on first start, loaded at start-up,
// written at the save points, and the calendar rules run at start-up and every new hand.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Player_Manarger_DB_Base.h"

struct sqlite3;
struct sqlite3_stmt;

// The record key, also the key of the stored row.
constexpr const char* kRecordKey = "FJEFDZ3V-117D-8T62-M0X9-WI8UJWS89M94";
// The text form of the record: two upper-case hexadecimal digits per byte.
constexpr int kRecordTextChars = 2 * kRecordBytes;  // 688
// Version tag of the record builders.
constexpr int kRecordBuildVersion = 2000;
// Kinds of GetFlushDatatoSqlitedbSQL.
constexpr int kSqlCreate = 20001;
constexpr int kSqlInsert = 20002;
constexpr int kSqlSelect = 20003;
constexpr int kSqlRecordText = 20004;

// Side table of the record's database that keeps every stored row the decoder rejected,
// copied before the first save writes over it (columns: kept_at, guid, version, md5).
constexpr const char* kUnreadableRowTable = "table2001_unreadable";
// How long the record's connection waits for a lock held by another connection.
constexpr int kRecordBusyTimeoutMs = 2000;
// The write-ahead log is checkpointed after this many pages and cut back to this size, so
// the record's files stay a few pages large whatever the number of saves.
constexpr int kRecordWalCheckpointPages = 4;
constexpr int kRecordWalLimitBytes = 24 * 1024;

// The database file is this folder followed by "/reruvavu". Returns 0, -1 for a null folder.
int SetMySqliteDbFolder(const char* folder);
// The database file path ("" until a folder is set).
const char* GetMySqliteDbPath();

// Open (closing any open handle first) and close a database handle; 0 or -1.
int _MySqlitedb_Open(sqlite3** handle, const char* path);
int _MySqlitedb_Close(sqlite3** handle);

// Hexadecimal coding. *textLength is the output capacity on entry, the characters written on
// return; 0, or -1 without an output buffer.
int EncryptionData(const unsigned char* bytes, int length, char* text, int* textLength);
// *byteLength is the byte capacity on entry, the bytes produced on return. 0, or -1 when the
// text has an odd length or a character that is not an upper-case hexadecimal digit
// (then nothing is produced).
int DecryptionData(const char* text, int length, unsigned char* bytes, int* byteLength);

class Manage_PlayUserInfo : public Player_Manarger_DB_Base {
public:
    Manage_PlayUserInfo();
    ~Manage_PlayUserInfo();
    Manage_PlayUserInfo(const Manage_PlayUserInfo&) = delete;
    Manage_PlayUserInfo& operator=(const Manage_PlayUserInfo&) = delete;

    // The record of a new player (the time of creation from the clock in use).
    void ResetAllDataForCreateDBase();

    // 1 when the table or the row had to be created (then write the record), 0 when the row
    // exists (then load it), -1 on any failure (the record stays in memory; the next save
    // point tries again and never writes over a row it has not loaded).
    int CreateMySqliteDataBase();
    // Loads the stored row into the record; -1 (record kept) when missing, unreadable or failed.
    int MyFlushSqliteDataToThis();
    // Writes the record into the row (inserting the row when it is missing); 0 or -1. A
    // failed save changes nothing stored; every later save writes the whole record again.
    int MyFlushDatatoSqlite();
    // Whether the latest attempt to store the record (a save, or the start-up's creation or
    // load) failed, so the progress since the last good save is held in memory only.
    bool LastSaveFailed() const { return m_bLastSaveFailed; }
    // Process-wide: with saving off, MyFlushDatatoSqlite writes nothing and returns 0. For
    // throughput runs of the tools only; the game never turns it off.
    static void SetRecordSaving(bool on);

    // Takes the gold of an older installation's record text; -1 (gold kept) unless the text
    // is a record of this layout (marker, key) whose gold is in range. Does not save.
    int SetOldVerToNewVer(const char* hexText);

    // The daily reset and the login update, in that order, at start-up and at every new hand.
    int CheckResetDayRenWu();
    int UpdateDenRuInfo();

    // Task flags: 0 for an id that is not a task. Setting saves the record at once.
    int GetRenWuIsFinsh(int taskId);
    int SetRenWuIsFinsh(int taskId, signed char value);
    // Endgame level states for 4010 .. 4110; 0 for other ids. Setting does not save.
    int GetOpenAndClosePlayMode(int modeId);
    int SetOpenAndClosePlayMode(int modeId, int state);

    // SQL helpers; table and column names must be plain identifiers (letters, digits, '_').
    // MyUpdateSQLExec reports the rows it changed through changedRows when given.
    int MyUpdateSQLExec(const char* table, const char* column, const char* value,
                        const char* keyColumn, const char* keyValue, int* changedRows = nullptr);
    // The value read (a buffer of this object), or null on failure or when no row matched.
    char* MyGetValueSQLExec(const char* table, const char* column, const char* keyColumn,
                            const char* keyValue);
    int MyExcSQLExec(const char* sql);

    // Versioned builders (only kRecordBuildVersion exists; any other gives -1).
    int GetFlushDatatoSqlitedbSQL(char* buffer, size_t size, int kind, int version);
    // Decodes a record text over this record: exactly 688 upper-case hexadecimal digits,
    // otherwise -1 and the record is unchanged.
    int SetFlushDbDatatoClassSQL(const char* text, int version);

    // The record runs on one thread; the hooks stay for callers that bracket record work.
    void MyLock() {}
    void MyUnLock() {}

    // Unbiased gold of the player, always in 0 .. kRecordMaxGold (a stored field outside it
    // reads as the nearest end); setting clamps likewise.
    int GetPlayerGold() const;
    void SetPlayerGold(int64_t gold);
    void AddPlayerGold(int64_t amount) { SetPlayerGold(int64_t(GetPlayerGold()) + amount); }
    // A biased field's amount (computed in 64 bits, clamped to int) and a value to store for
    // an amount (clamped to the stored field).
    static int Unbiased(int32_t stored);
    static int32_t Biased(int64_t amount);
    // Copies a device identity into its field (cut to 39 characters, NUL-padded).
    void SetRecordDeviceId(const char* deviceId);

    // The flag byte index (0..25 from record position 205) of a task id, -1 when none.
    static int RenWuFlagIndex(int taskId);
    // The state index (0..10) of an endgame level id, -1 when none.
    static int PlayModeStateIndex(int modeId);

    // True once the stored row of the current database file is confirmed (loaded, created,
    // or found unreadable), so saves may write it; false after a failure that left the
    // database unknown (the next save point then retries the start-up steps first).
    bool IsRecordStoreConfirmed() const;

private:
    enum class ReadStatus { kFound, kMissing, kFailed };
    int openIfNeeded();
    void closeHandle();
    void reportFailure(int rc, int line);
    int probeTable(bool* tableExists, bool* rowExists);
    int insertRow(bool createTable);
    int writeRecordRow();
    ReadStatus selectValue(const char* table, const char* column, const char* keyColumn,
                           const char* keyValue, int* valueType = nullptr);
    int keepUnreadableRow();
    void afterFailedWrite();
    int retryStartup();

    sqlite3* m_pDb = nullptr;
    std::string m_dbPath;               // the file m_pDb has open
    sqlite3_stmt* m_pUpdate = nullptr;  // cached save statement
    std::string m_updateSql;
    std::string m_confirmedPath;  // database file whose row is confirmed
    bool m_bLastSaveFailed = false;
    int m_lastWriteRc = 0;  // SQLite's code of the latest failed record write
    char m_szReadBuffer[1024];
};
