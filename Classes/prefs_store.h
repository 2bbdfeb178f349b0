#pragma once
// The preference layer's view of the engine's key-value storage (written at once on every set).

#include <cstdint>
#include <string>
#include <vector>

namespace prefs {

bool getBool(const char* key, bool fallback);
void setBool(const char* key, bool value);
int getInt(const char* key, int fallback);
void setInt(const char* key, int value);
std::string getString(const char* key, const std::string& fallback);
void setString(const char* key, const std::string& value);
// Empty when absent.
std::vector<uint8_t> getBlob(const char* key);
void setBlob(const char* key, const std::vector<uint8_t>& value);

}  // namespace prefs
