/*
 * Splits two comma-separated texts into static name lists and picks random entries from them.
 * InitPlayerName has to run first, or getRandName has only the fallback to give.
 */
#include "UseName.h"

#include "MyRand.h"
#include "engine/resource/plist.h"

std::vector<std::string> UseName::s_boyNames;
std::vector<std::string> UseName::s_girlNames;

namespace {

std::vector<std::string> splitNames(const std::string& list) {
    std::vector<std::string> names;
    std::string current;
    auto flush = [&] {
        // The lists are written one name a line; drop every "\n\t" pair.
        std::string clean;
        // "Ann,\n\tBob" gives "Ann" and "Bob"; a line break with no tab after it stays in the
        // name.
        for (std::size_t i = 0; i < current.size(); ++i) {
            if (current[i] == '\n' && i + 1 < current.size() && current[i + 1] == '\t') {
                ++i;
                continue;
            }
            clean += current[i];
        }
        if (!clean.empty()) names.push_back(clean);
        current.clear();
    };
    for (char c : list) {
        if (c == ',') {
            flush();
        } else {
            current += c;
        }
    }
    // The last name has no comma after it, so it is flushed here.
    flush();
    return names;
}

}  // namespace

void UseName::InitPlayerName() {
    // Emptied before the file is read, so a failed reload leaves the fallback, not the old names.
    s_boyNames.clear();
    s_girlNames.clear();
    auto file = eng::readPlistFile("PlayerName.plist");
    if (!file.isOk() || !file.value().isDict()) return;
    s_boyNames = splitNames(file.value()["boyName"].asString());
    s_girlNames = splitNames(file.value()["grilsName"].asString());
}

std::string UseName::getRandName(int sex) {
    const std::vector<std::string>& names = sex == 1 ? s_boyNames : s_girlNames;
    if (names.empty()) return kFallbackName;
    return names[static_cast<std::size_t>(GetMyRand() % names.size())];
}
