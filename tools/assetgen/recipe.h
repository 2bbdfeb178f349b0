// Recipe files: one item per line, "NAME KIND [WxH] key=value ...", '#' starts a comment,
// values may be quoted ("a b"). Section lines ("sheet main", "skeleton fla_x") group items.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "canvas.h"

namespace assetgen {

struct Recipe {
    std::string file;  // where it came from, for error messages
    int line = 0;
    std::vector<std::string> words;  // positional words (name, kind, size, ...)
    std::map<std::string, std::string> attrs;

    std::string word(size_t i, const std::string& def = "") const {
        return i < words.size() ? words[i] : def;
    }
    bool has(const std::string& key) const { return attrs.count(key) != 0; }
    std::string get(const std::string& key, const std::string& def = "") const;
    float num(const std::string& key, float def) const;
    Rgba color(const std::string& key, const std::string& def) const;
    std::string where() const { return file + ":" + std::to_string(line); }
};

// Splits one line; false (with a message) on an unterminated quote.
bool parseLine(const std::string& text, Recipe& out, std::string& error);
// Reads every non-empty line of a file; false with a message when the file is unreadable.
bool readRecipes(const std::string& path, std::vector<Recipe>& out, std::string& error);
// "126x171" -> (126, 171); false when not of that form.
bool parseSize(const std::string& text, int& w, int& h);

}  // namespace assetgen
