/*
 * Each getter turns its argument into a key for lookup, which fills one shared table on the first
 * call and answers from memory afterwards.
 */
#include "YInternationWords.h"

#include <map>
#include <optional>

#include "engine/resource/plist.h"

namespace {

std::optional<std::map<std::string, std::string>>& table() {
    // No value means not loaded yet. A loaded table without entries still counts as loaded, so it
    // is not read again at every lookup.
    static std::optional<std::map<std::string, std::string>> words;
    return words;
}

std::string lookup(const std::string& key) {
    auto& words = table();
    if (!words) words = eng::readStringDictionary("strings.plist");
    const auto it = words->find(key);
    return it == words->end() ? std::string() : it->second;
}

}  // namespace

std::string YInternationWords::chineseWord(const std::string& key) { return lookup(key); }
std::string YInternationWords::getTips(const std::string& key) { return lookup(key); }
// For n = 3 the key is "rwbt3".
std::string YInternationWords::getMissonName(int n) { return lookup("rwbt" + std::to_string(n)); }
std::string YInternationWords::getMissonExplain(int n) {
    return lookup("rwsm" + std::to_string(n));
}
std::string YInternationWords::getExpName(int n) { return lookup("ExpName" + std::to_string(n)); }
std::string YInternationWords::getShopExplain(int n) {
    return lookup("ShopExplain" + std::to_string(n));
}
void YInternationWords::reload() { table().reset(); }
