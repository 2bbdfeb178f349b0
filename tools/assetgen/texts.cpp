// The text tables: raw/strings.plist (key -> text) and raw/PlayerName.plist (name lists).
#include <fstream>
#include <set>
#include <sstream>

#include "generate.h"
#include "sheet.h"

namespace assetgen {

namespace {

// Returns "" for a text of blanks only. Stripping "\r" lets files with Windows line ends read the
// same as others.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// Leaves plist and dict open; each table written with it must close both.
const char* kPlistHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n<dict>\n";

// "key = text" lines; '#' lines are comments; "\n" in a text stands for a line break.
bool readTable(const std::string& path, std::vector<std::pair<std::string, std::string>>& out,
               std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::set<std::string> seen;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        // Only the first '=' separates, so "a = b=c" gives key "a" and text "b=c". An empty text
        // is accepted, an empty key is not.
        size_t eq = t.find('=');
        if (eq == std::string::npos || trim(t.substr(0, eq)).empty()) {
            error = path + ":" + std::to_string(n) + ": expected 'key = text'";
            return false;
        }
        // Trimming comes before the "\n" marks are decoded, so a line break at either end of a
        // text survives. Other backslashes are kept as written.
        std::string key = trim(t.substr(0, eq)), value = trim(t.substr(eq + 1)), text;
        for (size_t i = 0; i < value.size(); ++i) {
            if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n')
                text += '\n', ++i;
            else
                text += value[i];
        }
        // The set exists only to find repeated keys; the vector keeps the entries in file order,
        // which is also their order in the plist.
        if (!seen.insert(key).second) {
            error = path + ":" + std::to_string(n) + ": key " + key + " twice";
            return false;
        }
        out.push_back({key, text});
    }
    return true;
}

}  // namespace

// Both tables are read in full before anything is written, so an error in either one leaves both
// existing plists untouched.
bool generateTexts(const Options& opts, std::string& error) {
    std::string dir = opts.out + "/raw";
    if (!makeDirs(dir)) {
        error = "cannot create " + dir;
        return false;
    }
    std::vector<std::pair<std::string, std::string>> strings, names;
    if (!readTable(opts.recipes + "/text/strings.txt", strings, error)) return false;
    if (!readTable(opts.recipes + "/text/names.txt", names, error)) return false;
    std::ostringstream s;
    s << kPlistHead;
    for (auto& [k, v] : strings)
        s << "    <key>" << xmlEscape(k) << "</key>\n    <string>" << xmlEscape(v) << "</string>\n";
    s << "</dict>\n</plist>\n";
    // The name lists: one string of comma-separated names each, a line break and a tab after
    // every comma (the game strips them).
    std::ostringstream p;
    p << kPlistHead;
    for (auto& [k, v] : names) {
        std::string list;
        std::stringstream items(v);
        std::string item;
        while (std::getline(items, item, ',')) {
            item = trim(item);
            // Empty names from doubled or trailing commas are dropped: "a, ,b," becomes a and b
            // with one separator between them.
            if (item.empty()) continue;
            list += (list.empty() ? "" : ",\n\t") + item;
        }
        p << "    <key>" << xmlEscape(k) << "</key>\n    <string>" << xmlEscape(list)
          << "</string>\n";
    }
    p << "</dict>\n</plist>\n";
    // If the first file cannot be written, the second is not attempted.
    if (!writeFile(dir + "/strings.plist", s.str()) ||
        !writeFile(dir + "/PlayerName.plist", p.str())) {
        error = "cannot write " + dir;
        return false;
    }
    return true;
}

}  // namespace assetgen
