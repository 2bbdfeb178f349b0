/*
 * Lets the tests look at and damage the database file without going through the class under test.
 * readStoredRow and execOn open their own short-lived connections, so what they see is what has
 * really reached the file. startUp drives a record through creation or loading and the daily
 * rules, and recordText gives the hex form that is compared with the stored row.
 */
#pragma once
// Shared helpers of the record-store tests: a temporary folder, direct reads of the stored
// row, and the start-up sequence the facade runs.

#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Manage_PlayUserInfo.h"
#include "temp_dir.h"

using TempFolder = tempdir::TempDir;

// A count of -1 means the file could not be opened. The strings come from the first row and stay
// empty when there is none.
struct StoredRow {
    int rows = 0;
    std::string guid, version, md5, tableSql;
};

inline StoredRow readStoredRow(const std::string& dbPath) {
    StoredRow row;
    sqlite3* db = nullptr;
    // Opened read-only so that looking at a database that does not exist fails instead of creating
    // it.
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand back a connection even when opening fails, and it has to be closed too.
        sqlite3_close(db);
        row.rows = -1;
        return row;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE name='table2001'", -1, &st,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        row.tableSql = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
    st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT guid, version, md5 FROM table2001", -1, &st, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            // Later rows are only counted.
            if (row.rows++ > 0) continue;
            auto text = [&](int i) {
                const unsigned char* v = sqlite3_column_text(st, i);
                return v != nullptr ? std::string(reinterpret_cast<const char*>(v)) : std::string();
            };
            row.guid = text(0);
            row.version = text(1);
            row.md5 = text(2);
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return row;
}

// Runs one statement on its own connection; true on success.
inline bool execOn(const std::string& dbPath, const std::string& sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(dbPath.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary);
    out << data;
}

// The start-up sequence of the facade: create or load, then the calendar rules.
inline int startUp(Manage_PlayUserInfo& record) {
    // 1 means a record was created, 0 that one exists and -1 that the store failed. A failure also
    // takes the saving branch. The calendar rules come last, so they judge the dates of the loaded
    // record.
    const int created = record.CreateMySqliteDataBase();
    if (created != 0) {
        record.MyFlushDatatoSqlite();
    } else {
        record.MyFlushSqliteDataToThis();
    }
    record.CheckResetDayRenWu();
    record.UpdateDenRuInfo();
    return created;
}

inline std::string recordText(Manage_PlayUserInfo& record) {
    // Has room for the 688 characters and the terminator; a refused build gives an empty string.
    char text[1024];
    if (record.GetFlushDatatoSqlitedbSQL(text, sizeof text, kSqlRecordText, kRecordBuildVersion) !=
        0) {
        return std::string();
    }
    return text;
}
