/*
 * Keeps one player record as a fixed-size struct in memory and stores it as hexadecimal text in
 * one row of an SQLite table. The folder must be set first, then CreateMySqliteDataBase finds or
 * inserts the row and MyFlushSqliteDataToThis decodes it over the struct. MyFlushDatatoSqlite
 * encodes the struct and updates the row, but only after the confirmed path equals the current
 * path, so a stored record that was never read is not overwritten by a save point. Both directions
 * share one connection, which is reopened when the path changes. The remaining methods change
 * flags, login days and gold in memory.
 */
#include "Manage_PlayUserInfo.h"

#include <sqlite3.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

#include "Clock.h"
#include "WriteLog.h"

namespace {

// Source name carried by the failure lines, as the log readers know it.
const char kSourceName[] = "jni/../../Classes/QB/Manage_PlayUserInfo";
const char kTable[] = "table2001";
const char kKeyColumn[] = "guid";
const char kRecordColumn[] = "md5";
// Written when the row is inserted; loading does not look at it.
const char kRowVersion[] = "2";
// The stored table definition; existing data files carry exactly this text.
const char kCreateSql[] =
    "CREATE TABLE table2001 (guid varchar(256),version varchar(64),md5 varchar(2048) )";
const char kInsertSql[] = "INSERT INTO table2001 (guid,version,md5) values(?,?,?)";
// Does two jobs in probeTable: preparing it fails when the table is missing, and stepping it lists
// the keys.
const char kProbeSql[] = "SELECT guid FROM table2001";
const char kTableExistsSql[] =
    "SELECT 1 FROM sqlite_master WHERE type='table' AND name='table2001'";
// Placeholder text of a row that has been inserted but not yet written.
const char kEmptyRecordText[] = "NULL";
// The rejected row goes to the side table once per distinct value, whatever its type.
const char kKeepTableSql[] =
    "CREATE TABLE IF NOT EXISTS table2001_unreadable (kept_at INTEGER, guid, version, md5)";
// IS treats two NULLs as equal; with = the comparison would give NULL and the same row would be
// copied again at every load. The untyped columns of the side table keep a blob a blob and a
// number a number.
const char kKeepRowSql[] =
    "INSERT INTO table2001_unreadable (kept_at, guid, version, md5) "
    "SELECT ?, guid, version, md5 FROM table2001 WHERE guid=? AND NOT EXISTS "
    "(SELECT 1 FROM table2001_unreadable u WHERE u.guid IS table2001.guid "
    "AND u.version IS table2001.version AND u.md5 IS table2001.md5)";

// Shared by all instances. A change is noticed by comparing it with the path each instance
// remembers.
std::string g_dbPath;

// Table and column names cannot be bound as SQL parameters and must be joined into the statement
// text, so only ASCII letters, digits and underscores are let through. Null and empty names are
// refused.
bool isIdentifier(const char* name) {
    if (name == nullptr || *name == '\0') return false;
    for (const char* p = name; *p != '\0'; ++p) {
        const char c = *p;
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_')) {
            return false;
        }
    }
    return true;
}

// Lower-case digits give -1 too, because the stored form is upper-case. 'B' gives 11.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        m_rc = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr);
    }
    // Finalizing a null statement does nothing, so a failed prepare needs no special case.
    ~Statement() { sqlite3_finalize(m_stmt); }
    // A copy would finalize the same statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // SQLite reports success with a null statement for text that holds no SQL, hence both tests.
    bool ok() const { return m_rc == SQLITE_OK && m_stmt != nullptr; }
    int rc() const { return m_rc; }
    sqlite3_stmt* get() const { return m_stmt; }

private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_rc;
};

int execSql(sqlite3* db, const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) WriteLog("Error: %s\n", message != nullptr ? message : sqlite3_errstr(rc));
    // The message is allocated by SQLite and has to go back through its own free function, which
    // accepts null.
    sqlite3_free(message);
    return rc;
}

// Character fields loaded as raw bytes may lack a NUL, and reading them as strings would then run
// past the field. The size must be at least 1.
void forceTerminator(char* field, size_t size) { field[size - 1] = '\0'; }

// A stored value as one log line: printable characters only, cut at 200.
std::string printable(const char* text) {
    std::string out;
    for (const char* p = text; *p != '\0' && out.size() < 200; ++p) {
        // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it
        // is unsigned they fail the second. Both ways they become '?'.
        out += (*p >= 0x20 && *p < 0x7F) ? *p : '?';
    }
    return out;
}

int64_t clampTo(int64_t value, int64_t low, int64_t high) {
    return value < low ? low : value > high ? high : value;
}

}  // namespace

// Only remembers the path; the file is opened on first use. A different folder also makes the
// store unconfirmed, since the confirmed path no longer matches.
int SetMySqliteDbFolder(const char* folder) {
    if (folder == nullptr) return -1;
    g_dbPath = std::string(folder) + "/reruvavu";
    return 0;
}

const char* GetMySqliteDbPath() { return g_dbPath.c_str(); }

bool Manage_PlayUserInfo::IsRecordStoreConfirmed() const {
    // The empty test matters before a folder is set: two empty paths would otherwise compare equal
    // and count as confirmed.
    return !m_confirmedPath.empty() && m_confirmedPath == g_dbPath;
}

// Opens the file, creating it if needed, and sets the handle only when every setting has been
// accepted. On failure the handle is null and the result is -1.
int _MySqlitedb_Open(sqlite3** handle, const char* path) {
    if (handle == nullptr || path == nullptr || *path == '\0') return -1;
    // The old connection is closed first, so the handle passed in must be null or a live
    // connection, not an uninitialised pointer.
    _MySqlitedb_Close(handle);
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite can hand back a connection even when opening fails. It carries the error text and
        // still has to be closed.
        WriteLog("Error: %s\n", db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        return -1;
    }
    // Another connection's lock is waited for, not taken as a failed save at once.
    sqlite3_busy_timeout(db, kRecordBusyTimeoutMs);
    // The log is checkpointed every few pages and cut back afterwards: with the default
    // thousand pages it grew by a page per save and a small disk stopped every save.
    const std::string walLimits =
        "PRAGMA wal_autocheckpoint = " + std::to_string(kRecordWalCheckpointPages) +
        "; PRAGMA journal_size_limit = " + std::to_string(kRecordWalLimitBytes) + ";";
    // One failed setting gives up the whole connection, so no caller works with a half-configured
    // one.
    if (execSql(db, "PRAGMA empty_result_callbacks = ON;") != SQLITE_OK ||
        execSql(db, "PRAGMA show_datatypes = ON;") != SQLITE_OK ||
        execSql(db, "PRAGMA journal_mode = WAL;") != SQLITE_OK ||
        execSql(db, walLimits.c_str()) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    *handle = db;
    return 0;
}

// A null connection counts as closed and gives 0. The caller's pointer is null afterwards even if
// closing fails, so it cannot be used again by mistake.
int _MySqlitedb_Close(sqlite3** handle) {
    if (handle == nullptr) return -1;
    if (*handle != nullptr) {
        // close_v2 releases the file even if a statement were left behind.
        if (sqlite3_close_v2(*handle) != SQLITE_OK) {
            *handle = nullptr;
            return -1;
        }
    }
    *handle = nullptr;
    return 0;
}

// Writes each byte as two upper-case hexadecimal digits, high half first: 63 becomes "3F".
// textLength holds the capacity on entry and the digits written on return. No NUL is added; the
// caller does that.
int EncryptionData(const unsigned char* bytes, int length, char* text, int* textLength) {
    if (bytes == nullptr || length <= 0) {
        if (textLength != nullptr) *textLength = 0;
        return 0;
    }
    if (text == nullptr || textLength == nullptr || *textLength <= 0) return -1;
    static const char kHex[] = "0123456789ABCDEF";
    const int capacity = *textLength;
    int written = 0;
    // Only whole bytes are written. With a capacity of 5 the loop stops after 4 digits and still
    // returns 0, so callers compare the length with what they expect.
    for (int i = 0; i < length && written + 2 <= capacity; ++i) {
        text[written++] = kHex[bytes[i] >> 4];
        text[written++] = kHex[bytes[i] & 15];
    }
    *textLength = written;
    return 0;
}

// The reverse of EncryptionData, with byteLength as capacity on entry and bytes produced on
// return. It is set to 0 early, so each later failure reports no bytes. Empty text succeeds with 0
// bytes.
int DecryptionData(const char* text, int length, unsigned char* bytes, int* byteLength) {
    if (byteLength == nullptr) return -1;
    const int capacity = *byteLength;
    *byteLength = 0;
    if (text == nullptr || length <= 0) return 0;
    // An odd number of digits would leave half a byte at the end.
    if (bytes == nullptr || (length & 1) != 0) return -1;
    // Check every digit first, so that bad text leaves the output untouched.
    for (int i = 0; i < length; ++i) {
        if (hexValue(text[i]) < 0) return -1;
    }
    int produced = 0;
    // Text beyond the capacity is dropped without an error, so the caller has to check the
    // produced length.
    for (int i = 0; i + 1 < length && produced < capacity; i += 2) {
        bytes[produced++] = (unsigned char)(hexValue(text[i]) * 16 + hexValue(text[i + 1]));
    }
    *byteLength = produced;
    return 0;
}

Manage_PlayUserInfo::Manage_PlayUserInfo() {
    m_szReadBuffer[0] = '\0';
    // Gives the object a usable new record before any database access; the file is opened later.
    ResetAllDataForCreateDBase();
}

Manage_PlayUserInfo::~Manage_PlayUserInfo() { closeHandle(); }

// Turns the record into that of a new player, in memory only. Saving is left to the caller.
void Manage_PlayUserInfo::ResetAllDataForCreateDBase() {
    // Going through the base type limits the wipe to the record part. Clearing the whole object
    // would destroy the connection, the paths and the strings.
    Player_Manarger_DB_Base& record = *this;
    // Zeroing first also clears unused bytes, so the encoded text holds no leftovers and the
    // string copied below keeps its final NUL.
    std::memset(&record, 0, sizeof record);
    m_nMarker = kRecordMarker;
    std::strncpy(m_szGuid, kRecordKey, sizeof m_szGuid - 1);
    m_nGold = Biased(2000);
    // An amount of zero is stored as the bias itself. The plain zero left by the wipe would read
    // back as minus g_randMinData.
    m_nCurrency96 = Biased(0);
    m_EliteCard = Biased(0);
    m_nCurrency104 = Biased(0);
    m_nCurrency108 = Biased(0);
    m_nLoginDays = 1;
    m_nLoginRewardOpen = 1;
    m_nCounter152 = 3;
    // One clock reading serves both times, so a new record starts with no day between them.
    const int64_t now = MyGetCurrentTime();
    m_LoginStartTime = now;
    m_CountiuneDayLastTime = now;
    // Slot 0 belongs to mode 4010, as PlayModeStateIndex maps it.
    m_PlayModeStates[0] = 1;
    for (auto& group : m_ReservedGroups) group[1] = 1;
}

// The line numbers passed in are fixed labels, not the compiler's current line, so moving code
// does not change what the log shows.
void Manage_PlayUserInfo::reportFailure(int rc, int line) {
    WriteLog("Faild(%d)  %s, %d\n", rc, kSourceName, line);
}

// Reuses the connection only if it was opened for the current path. The path is remembered after a
// successful open, so a failed one is tried again on the next call.
int Manage_PlayUserInfo::openIfNeeded() {
    if (m_pDb != nullptr && m_dbPath == g_dbPath) return 0;
    closeHandle();
    if (_MySqlitedb_Open(&m_pDb, g_dbPath.c_str()) != 0) return -1;
    m_dbPath = g_dbPath;
    return 0;
}

void Manage_PlayUserInfo::closeHandle() {
    // The cached statement belongs to this connection and must go first; close_v2 would otherwise
    // keep the connection alive behind it. Clearing its text makes the next update prepare a new
    // one.
    sqlite3_finalize(m_pUpdate);
    m_pUpdate = nullptr;
    m_updateSql.clear();
    _MySqlitedb_Close(&m_pDb);
    m_dbPath.clear();
}

// Finds out whether the table and the record's row exist. The two flags mean something only when
// the result is 0; -1 says the state could not be determined, and callers must not create anything
// then.
int Manage_PlayUserInfo::probeTable(bool* tableExists, bool* rowExists) {
    *tableExists = false;
    *rowExists = false;
    Statement probe(m_pDb, kProbeSql);
    if (!probe.ok()) {
        // Only a table confirmed missing counts as a new database; a busy, locked or foreign
        // file must not be taken for one.
        Statement exists(m_pDb, kTableExistsSql);
        if (!exists.ok()) {
            WriteLog("Error: %s\n", sqlite3_errmsg(m_pDb));
            return -1;
        }
        const int rc = sqlite3_step(exists.get());
        // No table of that name is listed, so both flags stay false with a result of 0. A listed
        // table means the probe failed for another reason, which is an error.
        if (rc == SQLITE_DONE) return 0;
        WriteLog("Error: %s\n", sqlite3_errmsg(m_pDb));
        return -1;
    }
    *tableExists = true;
    for (;;) {
        const int rc = sqlite3_step(probe.get());
        if (rc == SQLITE_DONE) return 0;
        if (rc != SQLITE_ROW) {
            WriteLog("Error: %s\n", sqlite3_errmsg(m_pDb));
            return -1;
        }
        const unsigned char* guid = sqlite3_column_text(probe.get(), 0);
        // Keys are compared byte for byte and a NULL key is skipped. The first match ends the
        // search, so duplicates do no harm here.
        if (guid != nullptr && std::strcmp(reinterpret_cast<const char*>(guid), kRecordKey) == 0) {
            *rowExists = true;
            return 0;
        }
    }
}

// Adds the record's row, and the table if asked, then fills it with the current record. Returns 0
// only after the commit.
int Manage_PlayUserInfo::insertRow(bool createTable) {
    // One transaction: the table, the row and its first text appear together or not at all.
    if (execSql(m_pDb, "BEGIN IMMEDIATE") != SQLITE_OK) return -1;
    bool ok = !createTable || execSql(m_pDb, kCreateSql) == SQLITE_OK;
    if (ok) {
        // The inner block finalizes the insert before the record text is written and the
        // transaction ends. The bound constants outlive the statement, so SQLite need not copy
        // them.
        Statement insert(m_pDb, kInsertSql);
        ok = insert.ok() &&
             sqlite3_bind_text(insert.get(), 1, kRecordKey, -1, SQLITE_STATIC) == SQLITE_OK &&
             sqlite3_bind_text(insert.get(), 2, kRowVersion, -1, SQLITE_STATIC) == SQLITE_OK &&
             sqlite3_bind_text(insert.get(), 3, kEmptyRecordText, -1, SQLITE_STATIC) == SQLITE_OK &&
             sqlite3_step(insert.get()) == SQLITE_DONE;
        if (!ok) WriteLog("Error: %s\n", sqlite3_errmsg(m_pDb));
    }
    // writeRecordRow sees the open transaction and returns -1 instead of calling insertRow again,
    // which keeps the two methods from recursing.
    ok = ok && writeRecordRow() == 0;
    if (ok && execSql(m_pDb, "COMMIT") == SQLITE_OK) return 0;
    // Some errors make SQLite roll back by itself. Autocommit is off only while a transaction is
    // still open, and only then is there something to undo.
    if (!sqlite3_get_autocommit(m_pDb)) execSql(m_pDb, "ROLLBACK");
    return -1;
}

// Encodes the record and updates its row, putting a missing row or table back if needed. Returns 0
// only when a row really took the text.
int Manage_PlayUserInfo::writeRecordRow() {
    char text[1024];
    if (GetFlushDatatoSqlitedbSQL(text, sizeof text, kSqlRecordText, kRecordBuildVersion) != 0) {
        return -1;
    }
    int changed = 0;
    m_lastWriteRc = SQLITE_OK;
    const int updated =
        MyUpdateSQLExec(kTable, kRecordColumn, text, kKeyColumn, kRecordKey, &changed);
    // An update that matches no row is no error in SQL, so the number of changed rows has to be
    // checked as well.
    if (updated == 0 && changed > 0) return 0;
    if (updated != 0 && m_pDb != nullptr) {
        // A lock, a full disk or an I/O error leaves the row as it was: the next save point
        // tries again. Only a missing table or row is put back below.
        m_lastWriteRc = sqlite3_errcode(m_pDb) & 0xFF;
        // The mask cut an extended error code down to its primary code: SQLITE_IOERR_WRITE is 778,
        // and 778 & 255 is 10, SQLITE_IOERR. afterFailedWrite reads the same value.
        if (m_lastWriteRc == SQLITE_BUSY || m_lastWriteRc == SQLITE_LOCKED ||
            m_lastWriteRc == SQLITE_FULL || m_lastWriteRc == SQLITE_IOERR) {
            return -1;
        }
    }
    // No row took the text: put the row (and the table) back when they are confirmed gone,
    // never report an unsaved record as saved.
    if (m_pDb == nullptr || !sqlite3_get_autocommit(m_pDb)) return -1;  // inside insertRow
    bool tableExists = false, rowExists = false;
    if (probeTable(&tableExists, &rowExists) != 0) return -1;
    // The row is there, so the failure has another cause, and inserting would add a second row
    // with the same key.
    if (rowExists) return -1;
    return insertRow(!tableExists);
}

// Returns 1 when a new row was written from memory, 0 when a row exists and has to be loaded next,
// and -1 on failure. Only 1 confirms the store at once, because row and memory then agree.
int Manage_PlayUserInfo::CreateMySqliteDataBase() {
    if (openIfNeeded() != 0) {
        m_confirmedPath.clear();
        m_bLastSaveFailed = true;
        reportFailure(-1, 932);
        return -1;
    }
    bool tableExists = false, rowExists = false;
    int result = -1;
    if (probeTable(&tableExists, &rowExists) == 0) {
        if (rowExists) {
            result = 0;  // loaded next; until then the row must not be written over
            m_confirmedPath.clear();
        } else if (insertRow(!tableExists) == 0) {
            result = 1;
            m_confirmedPath = g_dbPath;
            m_bLastSaveFailed = false;
        }
    }
    if (result < 0) {
        m_confirmedPath.clear();
        m_bLastSaveFailed = true;
        // Reopen on the next attempt: the file may be replaced or released meanwhile.
        closeHandle();
        reportFailure(-1, 948);
    }
    return result;
}

// Copies one column of the first matching row into m_szReadBuffer. kMissing means the query ran
// and gave no usable value; kFailed means the stored state is unknown. The load depends on this
// difference to decide whether the row may be written over.
Manage_PlayUserInfo::ReadStatus Manage_PlayUserInfo::selectValue(const char* table,
                                                                 const char* column,
                                                                 const char* keyColumn,
                                                                 const char* keyValue,
                                                                 int* valueType) {
    // Emptied first, so a failed read cannot leave an earlier value behind.
    m_szReadBuffer[0] = '\0';
    if (valueType != nullptr) *valueType = SQLITE_NULL;
    // The column name is only compared with the result's names and never enters the SQL, so a null
    // test is enough for it.
    if (!isIdentifier(table) || column == nullptr || !isIdentifier(keyColumn) ||
        keyValue == nullptr) {
        return ReadStatus::kFailed;
    }
    if (openIfNeeded() != 0) return ReadStatus::kFailed;
    const std::string sql = std::string("SELECT * FROM ") + table + " WHERE " + keyColumn + "=?";
    Statement select(m_pDb, sql.c_str());
    if (!select.ok() ||
        sqlite3_bind_text(select.get(), 1, keyValue, -1, SQLITE_TRANSIENT) != SQLITE_OK) {
        WriteLog("Error: %s\n", sqlite3_errmsg(m_pDb));
        return ReadStatus::kFailed;
    }
    const int rc = sqlite3_step(select.get());
    if (rc == SQLITE_DONE) return ReadStatus::kMissing;
    if (rc != SQLITE_ROW) {
        WriteLog("Error: %s\n", sqlite3_errmsg(m_pDb));
        return ReadStatus::kFailed;
    }
    const int columns = sqlite3_column_count(select.get());
    for (int i = 0; i < columns; ++i) {
        const char* name = sqlite3_column_name(select.get(), i);
        if (name == nullptr || std::strcmp(name, column) != 0) continue;
        // The type must be read before the text: asking for text may convert the value, after
        // which its type is undefined.
        if (valueType != nullptr) *valueType = sqlite3_column_type(select.get(), i);
        const unsigned char* value = sqlite3_column_text(select.get(), i);
        if (value == nullptr) return ReadStatus::kMissing;
        // The byte count is taken after the text call, so it is the length of that text form.
        const size_t length = size_t(sqlite3_column_bytes(select.get(), i));
        // A longer value is cut to leave room for the NUL.
        const size_t copied = length < sizeof m_szReadBuffer ? length : sizeof m_szReadBuffer - 1;
        std::memcpy(m_szReadBuffer, value, copied);
        m_szReadBuffer[copied] = '\0';
        return copied > 0 ? ReadStatus::kFound : ReadStatus::kMissing;
    }
    return ReadStatus::kMissing;
}

// The pointer leads into this object's read buffer and holds its value until the next read. Null
// covers both a missing value and a failed read.
char* Manage_PlayUserInfo::MyGetValueSQLExec(const char* table, const char* column,
                                             const char* keyColumn, const char* keyValue) {
    return selectValue(table, column, keyColumn, keyValue) == ReadStatus::kFound ? m_szReadBuffer
                                                                                 : nullptr;
}

// Copies the rejected row to the side table and returns 0 once the copy is committed.
int Manage_PlayUserInfo::keepUnreadableRow() {
    // One transaction: the copy is whole or absent, never half a row.
    if (execSql(m_pDb, "BEGIN IMMEDIATE") != SQLITE_OK) return -1;
    bool ok = execSql(m_pDb, kKeepTableSql) == SQLITE_OK;
    if (ok) {
        Statement keep(m_pDb, kKeepRowSql);
        // If an equal copy is already there, the statement inserts nothing and still ends with
        // SQLITE_DONE, so a repeated load counts as kept.
        ok = keep.ok() && sqlite3_bind_int64(keep.get(), 1, MyGetCurrentTime()) == SQLITE_OK &&
             sqlite3_bind_text(keep.get(), 2, kRecordKey, -1, SQLITE_STATIC) == SQLITE_OK &&
             sqlite3_step(keep.get()) == SQLITE_DONE;
        if (!ok) WriteLog("Error: %s\n", sqlite3_errmsg(m_pDb));
    }
    if (ok && execSql(m_pDb, "COMMIT") == SQLITE_OK) return 0;
    if (!sqlite3_get_autocommit(m_pDb)) execSql(m_pDb, "ROLLBACK");
    return -1;
}

// Loads the stored record over the one in memory. Only 0 means a record was loaded; after -1 the
// caller must ask IsRecordStoreConfirmed whether saving may go on, since an absent record gives -1
// with the store confirmed.
int Manage_PlayUserInfo::MyFlushSqliteDataToThis() {
    int valueType = SQLITE_NULL;
    switch (selectValue(kTable, kRecordColumn, kKeyColumn, kRecordKey, &valueType)) {
        case ReadStatus::kFailed:
            // Unknown state: keep the record, write nothing over the row until it has loaded.
            m_confirmedPath.clear();
            m_bLastSaveFailed = true;
            closeHandle();
            return -1;
        case ReadStatus::kMissing:
            // Nothing stored to lose: the next save point writes this record.
            m_confirmedPath = g_dbPath;
            return -1;
        case ReadStatus::kFound:
            break;
    }
    if (valueType == SQLITE_TEXT && std::strcmp(m_szReadBuffer, kEmptyRecordText) == 0) {
        // The placeholder of a row whose first text never arrived: nothing stored to lose.
        m_confirmedPath = g_dbPath;
        return -1;
    }
    // The stored form is upper-case text; anything else is no record of this game.
    if (valueType == SQLITE_TEXT &&
        SetFlushDbDatatoClassSQL(m_szReadBuffer, kRecordBuildVersion) == 0) {
        m_confirmedPath = g_dbPath;
        return 0;
    }
    reportFailure(-1, 1000);
    // NULL values were already reported as missing, so what remains after text and blob is an
    // integer or a float.
    const char* kind = valueType == SQLITE_TEXT   ? "text"
                       : valueType == SQLITE_BLOB ? "blob"
                                                  : "number";
    WriteLog("unreadable record row (%s): %s\n", kind, printable(m_szReadBuffer).c_str());
    // It may be the only copy of the player's progress: it goes to the side table before
    // the next save writes the row, and no save writes the row until it is there.
    if (keepUnreadableRow() != 0) {
        WriteLog("unreadable record row not kept yet; the row is not written over\n");
        m_confirmedPath.clear();
        m_bLastSaveFailed = true;
        return -1;
    }
    WriteLog("unreadable record row kept in %s\n", kUnreadableRowTable);
    // With the copy committed, the next save may replace the row. The result is still -1 because
    // nothing was loaded.
    m_confirmedPath = g_dbPath;
    return -1;
}

// Repeats the start-up steps at a save point. Returns 0 when the store is confirmed and the save
// may continue.
int Manage_PlayUserInfo::retryStartup() {
    const int created = CreateMySqliteDataBase();
    if (created == 1) return 0;
    if (created < 0) return -1;
    // The stored record could not be read at start-up and can now: it is the player's real
    // progress, so it replaces the record kept in memory meanwhile.
    const int loaded = MyFlushSqliteDataToThis();
    // The load result alone does not decide: a placeholder or missing value gives -1 and still
    // confirms the store.
    if (!IsRecordStoreConfirmed()) return -1;
    if (loaded == 0) {
        WriteLog("stored record loaded at a save point\n");
        // This order matters. UpdateDenRuInfo moves m_CountiuneDayLastTime to now, after which the
        // daily reset would count 0 days and clear nothing.
        CheckResetDayRenWu();
        UpdateDenRuInfo();
    }
    return 0;
}

void Manage_PlayUserInfo::afterFailedWrite() {
    const int rc = m_lastWriteRc;
    // A transaction left open would make the next BEGIN fail and keep its lock on the file.
    if (m_pDb != nullptr && !sqlite3_get_autocommit(m_pDb)) execSql(m_pDb, "ROLLBACK");
    // A lock or a full disk passes with the handle as it is; anything else reopens the file
    // at the next attempt (it may have been replaced meanwhile).
    if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED && rc != SQLITE_FULL) closeHandle();
}

namespace {
// Shared by all instances, so switching it off stops the record saves of each of them.
bool g_recordSaving = true;
}  // namespace

void Manage_PlayUserInfo::SetRecordSaving(bool on) { g_recordSaving = on; }

// The save point: confirms the store if needed, opens the file and writes the row. After a failure
// the record stays in memory and m_bLastSaveFailed stays set until a save succeeds.
int Manage_PlayUserInfo::MyFlushDatatoSqlite() {
    // With saving off the call reports success, so callers do not treat it as a failure.
    if (!g_recordSaving) return 0;
    FlushWriteLog();
    // Holds the outcome: 0 for saved, a positive label for a failure still to be reported, -1 for
    // a failed start-up retry, which gets no label of its own.
    int line = 0;
    // A successful retry falls through to the open and the write, so a record just loaded and
    // brought up to date is stored in the same call.
    if (!IsRecordStoreConfirmed() && retryStartup() != 0) {
        line = -1;
    } else if (openIfNeeded() != 0) {
        line = 854;
    } else if (writeRecordRow() != 0) {
        afterFailedWrite();
        line = 860;
    }
    if (line == 0) {
        if (m_bLastSaveFailed) WriteLog("record saved again after a failed save\n");
        m_bLastSaveFailed = false;
        return 0;
    }
    if (line > 0) reportFailure(-1, line);
    WriteLog("record not saved: kept in memory, tried again at the next save point\n");
    m_bLastSaveFailed = true;
    return -1;
}

// Sets one column in the rows whose key matches. A result of 0 says that the statement ran, not
// that a row matched; changedRows tells that.
int Manage_PlayUserInfo::MyUpdateSQLExec(const char* table, const char* column, const char* value,
                                         const char* keyColumn, const char* keyValue,
                                         int* changedRows) {
    if (changedRows != nullptr) *changedRows = 0;
    if (!isIdentifier(table) || !isIdentifier(column) || !isIdentifier(keyColumn) ||
        value == nullptr || keyValue == nullptr) {
        return -1;
    }
    if (openIfNeeded() != 0) {
        reportFailure(-1, 854);
        return -1;
    }
    const std::string sql =
        std::string("UPDATE ") + table + " SET " + column + "=? WHERE " + keyColumn + "=?";
    // The record is saved with the same statement text each time, so the prepared statement is
    // kept and rebuilt only when the text differs or the connection was closed.
    if (m_pUpdate == nullptr || sql != m_updateSql) {
        sqlite3_finalize(m_pUpdate);
        m_pUpdate = nullptr;
        m_updateSql.clear();
        if (sqlite3_prepare_v2(m_pDb, sql.c_str(), -1, &m_pUpdate, nullptr) != SQLITE_OK) {
            WriteLog("Error: %s\n", sqlite3_errmsg(m_pDb));
            sqlite3_finalize(m_pUpdate);
            m_pUpdate = nullptr;
            return -1;
        }
        m_updateSql = sql;
    }
    // The statement outlives the caller's strings, so SQLite is told to take its own copies.
    int rc = sqlite3_bind_text(m_pUpdate, 1, value, -1, SQLITE_TRANSIENT);
    if (rc == SQLITE_OK) rc = sqlite3_bind_text(m_pUpdate, 2, keyValue, -1, SQLITE_TRANSIENT);
    if (rc == SQLITE_OK) rc = sqlite3_step(m_pUpdate);
    // After a failed step this can still be the count of an earlier statement, so it is handed out
    // only when the step ended with SQLITE_DONE.
    const int changed = sqlite3_changes(m_pDb);
    // A statement must be reset before values can be bound to it again, and the reset ends its
    // hold on the database.
    sqlite3_reset(m_pUpdate);
    sqlite3_clear_bindings(m_pUpdate);
    if (rc != SQLITE_DONE) {
        WriteLog("Error: %s\n", sqlite3_errmsg(m_pDb));
        return -1;
    }
    if (changedRows != nullptr) *changedRows = changed;
    return 0;
}

// Runs the text as it stands on the current connection; rows it may return are discarded.
int Manage_PlayUserInfo::MyExcSQLExec(const char* sql) {
    if (sql == nullptr) return -1;
    if (openIfNeeded() != 0) return -1;
    if (execSql(m_pDb, sql) != SQLITE_OK) {
        reportFailure(-1, 907);
        return -1;
    }
    return 0;
}

// Fills the buffer with the text for the given kind. Three kinds are fixed SQL statements;
// kSqlRecordText is the encoded record itself. A wrong version, an unknown kind or a small buffer
// gives -1.
int Manage_PlayUserInfo::GetFlushDatatoSqlitedbSQL(char* buffer, size_t size, int kind,
                                                   int version) {
    if (version != kRecordBuildVersion || buffer == nullptr || size == 0) return -1;
    const char* text = nullptr;
    switch (kind) {
        case kSqlCreate:
            text = kCreateSql;
            break;
        case kSqlInsert:
            text = kInsertSql;
            break;
        case kSqlSelect:
            text = kProbeSql;
            break;
        case kSqlRecordText: {
            // The encoder adds no NUL, so one more character than the digits is required.
            if (size < size_t(kRecordTextChars) + 1) return -1;
            int length = kRecordTextChars;
            const Player_Manarger_DB_Base& record = *this;
            // A short result is refused as well, because the encoder returns 0 even when it ran
            // out of room.
            if (EncryptionData(reinterpret_cast<const unsigned char*>(&record), kRecordBytes,
                               buffer, &length) != 0 ||
                length != kRecordTextChars) {
                return -1;
            }
            buffer[length] = '\0';
            return 0;
        }
        default:
            return -1;
    }
    const size_t length = std::strlen(text);
    // A text that does not fit is refused, not cut, since half a statement would be useless.
    if (length + 1 > size) return -1;
    std::memcpy(buffer, text, length + 1);
    return 0;
}

// Decodes stored text over the record. The bytes go to a local array first, so refused text leaves
// the record in memory as it was.
int Manage_PlayUserInfo::SetFlushDbDatatoClassSQL(const char* text, int version) {
    if (version != kRecordBuildVersion || text == nullptr) return -1;
    // Counting stops one past the expected length, which is enough to tell a longer text from an
    // exact one.
    if (strnlen(text, kRecordTextChars + 1) != size_t(kRecordTextChars)) return -1;
    unsigned char bytes[kRecordBytes];
    int produced = kRecordBytes;
    if (DecryptionData(text, kRecordTextChars, bytes, &produced) != 0 || produced != kRecordBytes) {
        return -1;
    }
    Player_Manarger_DB_Base& record = *this;
    std::memcpy(&record, bytes, kRecordBytes);
    // The marker is set, whatever the text held.
    m_nMarker = kRecordMarker;
    forceTerminator(m_szGuid, sizeof m_szGuid);
    forceTerminator(m_szDeviceId, sizeof m_szDeviceId);
    // Widened to 64 bits, because an extreme stored value minus the bias could overflow an int.
    const int64_t gold = int64_t(m_nGold) - g_randMinData;
    if (gold < 0 || gold > kRecordMaxGold) {
        // Kept as stored (nothing is rewritten on a load); it reads as the nearest end.
        WriteLog("stored gold field %d out of range; read as %d\n", static_cast<int>(m_nGold),
                 GetPlayerGold());
    }
    return 0;
}

// Takes only the gold from an old record text; all other fields of the current record stay. The
// caller has to save afterwards.
int Manage_PlayUserInfo::SetOldVerToNewVer(const char* hexText) {
    if (hexText == nullptr) return -1;
    // A record of this layout is exactly 688 digits; the layout has no other version mark.
    unsigned char bytes[kRecordBytes];
    int produced = kRecordBytes;
    if (strnlen(hexText, kRecordTextChars + 1) != size_t(kRecordTextChars) ||
        DecryptionData(hexText, kRecordTextChars, bytes, &produced) != 0 ||
        produced != kRecordBytes) {
        WriteLog("old record text refused: not %d upper-case hexadecimal digits\n",
                 kRecordTextChars);
        return -1;
    }
    // Decoded beside the live record, so a refusal at any later check changes nothing.
    Player_Manarger_DB_Base scratch;
    std::memcpy(&scratch, bytes, kRecordBytes);
    // Any 688 digits decode, zeros too: only a text that is a record of this game gives gold.
    char key[kRecordKeyBytes] = {};
    std::strncpy(key, kRecordKey, sizeof key - 1);
    // The whole key field is compared, including the zeros after the text, which is how
    // ResetAllDataForCreateDBase fills it.
    if (scratch.m_nMarker != kRecordMarker || std::memcmp(scratch.m_szGuid, key, sizeof key) != 0) {
        WriteLog("old record text refused: no record of this game (marker %d)\n",
                 static_cast<int>(scratch.m_nMarker));
        return -1;
    }
    // Out-of-range gold is refused, while a normal load keeps the field and clamps it when read.
    const int64_t gold = int64_t(scratch.m_nGold) - g_randMinData;
    if (gold < 0 || gold > kRecordMaxGold) {
        WriteLog("old record text refused: gold field %d out of range\n",
                 static_cast<int>(scratch.m_nGold));
        return -1;
    }
    SetPlayerGold(gold);
    return 0;
}

// Clears the daily counters and task flags once at least one day has passed. It does not move
// m_CountiuneDayLastTime, so UpdateDenRuInfo has to follow; a second call before that would
// subtract the same days again.
int Manage_PlayUserInfo::CheckResetDayRenWu() {
    // A clock set behind the last counted day is no new day: nothing is wiped.
    const int days = GetDaysDiff2Date(m_CountiuneDayLastTime, MyGetCurrentTime());
    if (days <= 0) return 0;
    // The ids are not neighbours in the array: 701 to 705 use slots 0 to 4, while 706 uses slot
    // 24.
    for (int taskId : {701, 702, 703, 704, 705, 706}) m_RenWuFlags[RenWuFlagIndex(taskId)] = 0;
    m_RenWuChangeFlag = 1;
    m_WinCount = 0;
    m_PlayCount = 0;
    m_HighRoomWinCount = 0;
    int32_t& daily136 = m_nReserved120[4];
    int32_t& daily140 = m_nReserved120[5];
    if (daily136 > 0) daily136 = 0;
    // Counts down by the days passed and stops at 0: a value of 7 after 3 days becomes 4, a value
    // of 2 becomes 0. Negative values are left alone.
    if (daily140 > 0) daily140 = daily140 > days ? daily140 - days : 0;
    return 0;
}

// Counts consecutive login days. One day since the last counted login extends the run, more than
// one starts it again at 1, and the same day changes nothing.
int Manage_PlayUserInfo::UpdateDenRuInfo() {
    const int64_t now = MyGetCurrentTime();
    WriteLog("curTime = %lld, m_CountiuneDayLastTime = %lld", static_cast<long long>(now),
             static_cast<long long>(m_CountiuneDayLastTime));
    int days = GetDaysDiff2Date(m_CountiuneDayLastTime, now);
    // A clock set back counts as the same day, so it neither extends nor breaks the run.
    if (now < m_CountiuneDayLastTime || days < 0) days = 0;
    WriteLog("dift = %d\n", days);
    if (days == 1) {
        m_CountiuneDayLastTime = now;
        // Stops at the largest value, since signed overflow is undefined.
        if (m_nLoginDays < INT32_MAX) ++m_nLoginDays;
        m_nLoginRewardOpen = 1;
    } else if (days > 1) {
        m_LoginStartTime = now;
        m_CountiuneDayLastTime = now;
        m_nLoginDays = 1;
        m_nLoginRewardOpen = 1;
    }
    return 0;
}

// Maps a task id to its slot in m_RenWuFlags, or -1 for an unknown id. The ranges fill slots 0 to
// 21 without gaps, followed by four single ids: 755 gives 755 - 751 + 5 = 9, and 2040 gives 3 + 16
// = 19.
int Manage_PlayUserInfo::RenWuFlagIndex(int taskId) {
    if (taskId >= 701 && taskId <= 705) return taskId - 701;
    if (taskId >= 751 && taskId <= 761) return taskId - 751 + 5;
    if (taskId >= 2010 && taskId <= 2060 && taskId % 10 == 0) return (taskId - 2010) / 10 + 16;
    switch (taskId) {
        case 4050:
            return 22;
        case 4110:
            return 23;
        case 706:
            return 24;
        case 707:
            return 25;
        default:
            return -1;
    }
}

// Modes 4010 to 4110 in steps of ten map to slots 0 to 10, so 4050 gives 4. Other ids give -1.
int Manage_PlayUserInfo::PlayModeStateIndex(int modeId) {
    if (modeId < 4010 || modeId > 4110 || modeId % 10 != 0) return -1;
    return (modeId - 4010) / 10;
}

int Manage_PlayUserInfo::GetRenWuIsFinsh(int taskId) {
    const int index = RenWuFlagIndex(taskId);
    // An unknown id reads as 0, the same as a flag that is not set.
    return index < 0 ? 0 : m_RenWuFlags[index];
}

// Sets a flag and saves the whole record at once. An unknown id still triggers the save but
// returns -1, so the result does not show whether that save worked.
int Manage_PlayUserInfo::SetRenWuIsFinsh(int taskId, signed char value) {
    const int index = RenWuFlagIndex(taskId);
    if (index >= 0) {
        m_RenWuFlags[index] = value;
        m_RenWuChangeFlag = 1;
    } else {
        m_RenWuChangeFlag = 0;
    }
    const int saved = MyFlushDatatoSqlite();
    return index < 0 ? -1 : saved;
}

int Manage_PlayUserInfo::GetOpenAndClosePlayMode(int modeId) {
    const int index = PlayModeStateIndex(modeId);
    return index < 0 ? 0 : m_PlayModeStates[index];
}

// Changes the state in memory only; it is stored at the next save point. The change flag is raised
// even for an unknown id.
int Manage_PlayUserInfo::SetOpenAndClosePlayMode(int modeId, int state) {
    WriteLog("SetOpenAndClosePlayMode id = %d,flags = %d\n", modeId, state);
    m_PlayModeChangeFlag = 1;
    const int index = PlayModeStateIndex(modeId);
    if (index < 0) return -1;
    m_PlayModeStates[index] = static_cast<signed char>(state);
    return 0;
}

// Removes the bias from a stored amount. Unlike GetPlayerGold it lets negative results through and
// limits them only to the range of an int.
int Manage_PlayUserInfo::Unbiased(int32_t stored) {
    return int(clampTo(int64_t(stored) - g_randMinData, INT32_MIN, INT32_MAX));
}

int Manage_PlayUserInfo::GetPlayerGold() const {
    // A damaged field reads as 0 or kRecordMaxGold, the nearer end, and the field itself is not
    // changed.
    return int(clampTo(int64_t(m_nGold) - g_randMinData, 0, kRecordMaxGold));
}

// Adds the bias in 64 bits and holds the sum at the ends of the 32-bit range, so a huge amount
// cannot wrap round to a negative one.
int32_t Manage_PlayUserInfo::Biased(int64_t amount) {
    const int64_t stored = amount + g_randMinData;
    if (stored > INT32_MAX) return INT32_MAX;
    if (stored < INT32_MIN) return INT32_MIN;
    return int32_t(stored);
}

void Manage_PlayUserInfo::SetPlayerGold(int64_t gold) {
    // Negative gold becomes 0. There is no upper limit at this point except the one in Biased;
    // GetPlayerGold applies kRecordMaxGold when reading.
    if (gold < 0) gold = 0;
    m_nGold = Biased(gold);
}

void Manage_PlayUserInfo::SetRecordDeviceId(const char* deviceId) {
    // Clearing the whole field removes the tail of a longer earlier id and leaves a NUL after the
    // copy. A null id leaves the field empty, and a long one is cut.
    std::memset(m_szDeviceId, 0, sizeof m_szDeviceId);
    if (deviceId != nullptr) std::strncpy(m_szDeviceId, deviceId, sizeof m_szDeviceId - 1);
}
