#pragma once
// UserStorage: key-value preferences (bool, int, float, string, byte blob) in an SQLite file
// in the writable folder. Every set is its own transaction, so a crash never loses or
// corrupts what was already written. Absent keys give the caller's default. If the file
// cannot be opened the store works in memory and logs once. Game thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/base/status.h"

struct sqlite3;

namespace eng {

class UserStorage {
public:
    // The shared store, opened on first use at writable path + "UserDefault.sqlite".
    static UserStorage& getInstance();
    // Closes the shared store (the next getInstance() reopens, e.g. after the writable
    // path changed).
    static void destroyInstance();

    // Opens (creating) a store file.
    static Result<std::unique_ptr<UserStorage>> open(const std::string& path);
    ~UserStorage();
    UserStorage(const UserStorage&) = delete;
    UserStorage& operator=(const UserStorage&) = delete;

    bool getBoolForKey(const std::string& key, bool def = false) const;
    int getIntegerForKey(const std::string& key, int def = 0) const;
    float getFloatForKey(const std::string& key, float def = 0) const;
    std::string getStringForKey(const std::string& key, const std::string& def = "") const;
    // Bytes stored under key; empty when absent.
    std::vector<unsigned char> getDataForKey(const std::string& key) const;

    // Each set writes at once; false when the write failed (logged).
    bool setBoolForKey(const std::string& key, bool value);
    bool setIntegerForKey(const std::string& key, int value);
    bool setFloatForKey(const std::string& key, float value);
    bool setStringForKey(const std::string& key, const std::string& value);
    bool setDataForKey(const std::string& key, const void* data, size_t size);
    bool deleteValueForKey(const std::string& key);
    bool hasKey(const std::string& key) const;
    const std::string& path() const { return m_path; }

private:
    explicit UserStorage(std::string path);
    bool read(const std::string& key, int& type, std::string& bytes) const;
    bool write(const std::string& key, int type, const void* data, size_t size);

    std::string m_path;
    sqlite3* m_db = nullptr;
};

}  // namespace eng
