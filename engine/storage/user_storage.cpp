/*
 * Keeps preferences as rows of key, type number and bytes in one SQLite table. The typed setters
 * turn their value into bytes for write(), and the typed getters convert what read() returns, each
 * call preparing and finalizing its own statement. Bools and numbers are stored as decimal text,
 * so a value set as one type can be read as another. The shared store is opened by the first
 * getInstance() and stays until destroyInstance().
 */
#include "engine/storage/user_storage.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>

#include "engine/base/log.h"
#include "engine/resource/file_utils.h"

namespace eng {
namespace {

// These numbers are saved in the type column, so changing one would misread existing files.
enum ValueType { kBool = 1, kInt = 2, kFloat = 3, kString = 4, kBlob = 5 };

std::unique_ptr<UserStorage>& shared() {
    static std::unique_ptr<UserStorage> s;
    return s;
}

struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt() = default;
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    // Runs on every return path; finalizing null does nothing, so a failed prepare needs no
    // special case.
    ~Stmt() { sqlite3_finalize(s); }
};

}  // namespace

UserStorage& UserStorage::getInstance() {
    auto& s = shared();
    if (!s) {
        const std::string path = FileUtils::getInstance().getWritablePath() + "UserDefault.sqlite";
        auto r = open(path);
        if (r.isOk()) {
            s = r.take();
        } else {
            logWarnOnce("storage", "%s; preferences kept in memory", r.status().message().c_str());
            // The memory store becomes the shared one, so the file is not tried again until
            // destroyInstance() is called.
            auto mem = open(":memory:");
            s = mem.isOk() ? mem.take() : nullptr;
        }
    }
    return *s;
}

void UserStorage::destroyInstance() { shared().reset(); }

UserStorage::UserStorage(std::string path) : m_path(std::move(path)) {}

UserStorage::~UserStorage() {
    // sqlite3_close refuses while statements are open; each Stmt is local to one call, so none is
    // left by now.
    if (m_db) sqlite3_close(m_db);
}

Result<std::unique_ptr<UserStorage>> UserStorage::open(const std::string& path) {
    // The object exists before the connection, so its destructor closes the handle on every error
    // return. SQLite can give a handle even when opening fails, and the message is read from it.
    std::unique_ptr<UserStorage> store(new UserStorage(path));  // NOLINT: private constructor
    if (sqlite3_open_v2(path.c_str(), &store->m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        std::string msg = "cannot open preferences at " + path + ": " +
                          (store->m_db ? sqlite3_errmsg(store->m_db) : "out of memory");
        return Status::error(msg);
    }
    // Waits up to 2000 ms for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(store->m_db, 2000);
    char* err = nullptr;
    // WAL keeps every committed write even if the process dies in the middle of the next.
    sqlite3_exec(store->m_db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr,
                 nullptr, nullptr);
    if (sqlite3_exec(store->m_db,
                     "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type "
                     "INTEGER NOT NULL, "
                     "value BLOB)",
                     nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = "preferences at " + path + " are unusable: " + (err ? err : "?");
        // SQLite allocated this text; it is freed only after being copied into msg.
        sqlite3_free(err);
        return Status::error(msg);
    }
    return store;
}

// Leaves type and bytes untouched when it returns false, so callers look at them only after true.
bool UserStorage::read(const std::string& key, int& type, std::string& bytes) const {
    if (!m_db) return false;
    Stmt st;
    if (sqlite3_prepare_v2(m_db, "SELECT type, value FROM prefs WHERE key = ?1", -1, &st.s,
                           nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_text(st.s, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st.s) != SQLITE_ROW) return false;
    type = sqlite3_column_int(st.s, 0);
    // The pointer is null for a zero-length value, hence the "" below. The blob is fetched before
    // its size so that the size describes that form of the value.
    const void* p = sqlite3_column_blob(st.s, 1);
    const int n = sqlite3_column_bytes(st.s, 1);
    bytes.assign(static_cast<const char*>(p ? p : ""), size_t(n));
    return true;
}

bool UserStorage::write(const std::string& key, int type, const void* data, size_t size) {
    if (!m_db) return false;
    Stmt st;
    // The key is the primary key, so setting it again replaces the type along with the value.
    if (sqlite3_prepare_v2(m_db,
                           "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)",
                           -1, &st.s, nullptr) != SQLITE_OK) {
        logError("preferences: %s", sqlite3_errmsg(m_db));
        return false;
    }
    sqlite3_bind_text(st.s, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(st.s, 2, type);
    // Binding a null pointer would store NULL; "" stores an empty blob, and data may then be null.
    sqlite3_bind_blob(st.s, 3, size ? data : "", int(size), SQLITE_TRANSIENT);
    // With no transaction open, SQLite commits as this step completes.
    if (sqlite3_step(st.s) != SQLITE_DONE) {
        logError("preferences: cannot write \"%s\": %s", key.c_str(), sqlite3_errmsg(m_db));
        return false;
    }
    return true;
}

bool UserStorage::getBoolForKey(const std::string& key, bool def) const {
    int type;
    std::string b;
    if (!read(key, type, b)) return def;
    // The text decides, whichever setter wrote it: "3" is true, while a float's "0.7" parses as 0
    // and is false.
    return std::atoi(b.c_str()) != 0;
}

int UserStorage::getIntegerForKey(const std::string& key, int def) const {
    int type;
    std::string b;
    // Only an absent key or a blob gives the default; text that is not a number reads as 0.
    if (!read(key, type, b) || type == kBlob) return def;
    // Floats are stored as text and read back truncated.
    return int(std::strtod(b.c_str(), nullptr));
}

float UserStorage::getFloatForKey(const std::string& key, float def) const {
    int type;
    std::string b;
    if (!read(key, type, b) || type == kBlob) return def;
    return float(std::strtod(b.c_str(), nullptr));
}

std::string UserStorage::getStringForKey(const std::string& key, const std::string& def) const {
    int type;
    std::string b;
    // Numbers come back as their stored text, so an integer 12 reads as "12".
    if (!read(key, type, b)) return def;
    return b;
}

std::vector<unsigned char> UserStorage::getDataForKey(const std::string& key) const {
    int type;
    std::string b;
    // An absent key and an empty value look the same here; hasKey tells them apart.
    if (!read(key, type, b)) return {};
    return std::vector<unsigned char>(b.begin(), b.end());
}

bool UserStorage::setBoolForKey(const std::string& key, bool value) {
    return write(key, kBool, value ? "1" : "0", 1);
}

bool UserStorage::setIntegerForKey(const std::string& key, int value) {
    const std::string s = std::to_string(value);
    return write(key, kInt, s.data(), s.size());
}

bool UserStorage::setFloatForKey(const std::string& key, float value) {
    char buf[64];
    // Nine significant digits are enough to restore any finite float exactly: 0.1f is stored as
    // "0.100000001".
    std::snprintf(buf, sizeof buf, "%.9g", double(value));
    return write(key, kFloat, buf, std::strlen(buf));
}

bool UserStorage::setStringForKey(const std::string& key, const std::string& value) {
    return write(key, kString, value.data(), value.size());
}

bool UserStorage::setDataForKey(const std::string& key, const void* data, size_t size) {
    return write(key, kBlob, data, size);
}

bool UserStorage::deleteValueForKey(const std::string& key) {
    if (!m_db) return false;
    Stmt st;
    if (sqlite3_prepare_v2(m_db, "DELETE FROM prefs WHERE key = ?1", -1, &st.s, nullptr) !=
        SQLITE_OK)
        return false;
    sqlite3_bind_text(st.s, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    // Also true when the key was absent, since deleting no rows is still a completed statement.
    return sqlite3_step(st.s) == SQLITE_DONE;
}

bool UserStorage::hasKey(const std::string& key) const {
    int type;
    std::string b;
    return read(key, type, b);
}

}  // namespace eng
