/*
 * Gives access to the single eng::UserStorage instance through free functions, one pair per value
 * type. Nothing is cached here, so callers share the values held by the store.
 */
#include "prefs_store.h"

#include "engine/storage/user_storage.h"

namespace prefs {
namespace {

eng::UserStorage& store() { return eng::UserStorage::getInstance(); }

}  // namespace

bool getBool(const char* key, bool fallback) { return store().getBoolForKey(key, fallback); }
// A failed write is logged by the store; the value in memory stays for this run.
void setBool(const char* key, bool value) { (void)store().setBoolForKey(key, value); }
int getInt(const char* key, int fallback) { return store().getIntegerForKey(key, fallback); }
// As in setBool the result is dropped, so a caller cannot learn here that saving failed.
void setInt(const char* key, int value) { (void)store().setIntegerForKey(key, value); }
std::string getString(const char* key, const std::string& fallback) {
    return store().getStringForKey(key, fallback);
}
void setString(const char* key, const std::string& value) {
    (void)store().setStringForKey(key, value);
}
// Takes no fallback, unlike the other getters.
std::vector<uint8_t> getBlob(const char* key) { return store().getDataForKey(key); }
void setBlob(const char* key, const std::vector<uint8_t>& value) {
    (void)store().setDataForKey(key, value.data(), value.size());
}

}  // namespace prefs
