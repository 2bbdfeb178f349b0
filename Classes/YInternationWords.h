#pragma once
// Texts shown to the player, by key, from "strings.plist" (loaded once, on first use). A key
// that is not in the file, or a missing file, gives an empty text. Game thread only.

#include <string>

class YInternationWords {
public:
    static std::string chineseWord(const std::string& key);
    static std::string getTips(const std::string& key);
    static std::string getMissonName(int n);     // "rwbt%d"
    static std::string getMissonExplain(int n);  // "rwsm%d"
    static std::string getExpName(int n);        // "ExpName%d"
    static std::string getShopExplain(int n);    // "ShopExplain%d"
    // Forgets the loaded table (tests: another file).
    static void reload();
};
