#pragma once
// Random opponent names from "PlayerName.plist" ("boyName" and "grilsName", each a
// comma-separated list). Game thread only.

#include <string>
#include <vector>

class UseName {
public:
    // Loads (or reloads) both lists.
    static void InitPlayerName();
    // A random boy name for sex 1, a girl name otherwise; a fixed fallback when the list is
    // empty or was never loaded.
    static std::string getRandName(int sex);

    static constexpr const char* kFallbackName = "Player";

private:
    static std::vector<std::string> s_boyNames;
    static std::vector<std::string> s_girlNames;
};
