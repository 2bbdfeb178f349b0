/*
 * Turns recipe text files into Recipe records and converts their values on demand. readRecipes
 * passes each line to parseLine, which splits it into positional words and key=value attributes.
 * The getters look attributes up later, falling back to the caller's default.
 */
#include "recipe.h"

#include <cstdlib>
#include <fstream>

namespace assetgen {

std::string Recipe::get(const std::string& key, const std::string& def) const {
    auto it = attrs.find(key);
    return it == attrs.end() ? def : it->second;
}

// The default covers only a missing key: a present value with no leading number gives 0, and
// "12px" gives 12.
float Recipe::num(const std::string& key, float def) const {
    auto it = attrs.find(key);
    return it == attrs.end() ? def : std::strtof(it->second.c_str(), nullptr);
}

Rgba Recipe::color(const std::string& key, const std::string& def) const {
    return parseColor(get(key, def));
}

bool parseLine(const std::string& text, Recipe& out, std::string& error) {
    std::vector<std::string> tokens;
    std::string cur;
    // any marks a started token, so "" still yields an empty one. It also keeps the # in
    // color=#fff from starting a comment.
    bool inQuote = false, any = false;
    for (char c : text) {
        if (inQuote) {
            if (c == '"')
                inQuote = false;
            else
                cur += c;
        } else if (c == '"') {
            inQuote = true, any = true;
        } else if (c == '#' && cur.empty() && !any) {
            break;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (any) tokens.push_back(cur), cur.clear(), any = false;
        } else {
            cur += c, any = true;
        }
    }
    if (inQuote) {
        error = "unterminated quote";
        return false;
    }
    if (any) tokens.push_back(cur);
    out.words.clear();
    out.attrs.clear();
    for (auto& t : tokens) {
        // Splits at the first '=', so a=b=c stores "b=c" under a. A repeated key keeps its last
        // value.
        size_t eq = t.find('=');
        // "btn_normal_+.png" has no '='; a key never starts with a digit or a dot
        if (eq != std::string::npos && eq > 0 && out.words.size() >= 1)
            out.attrs[t.substr(0, eq)] = t.substr(eq + 1);
        else
            out.words.push_back(t);
    }
    return true;
}

bool readRecipes(const std::string& path, std::vector<Recipe>& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        Recipe r;
        r.file = path, r.line = n;
        if (!parseLine(line, r, error)) {
            error = path + ":" + std::to_string(n) + ": " + error;
            return false;
        }
        // Blank and comment-only lines are dropped but still counted in n, keeping error positions
        // true.
        if (!r.words.empty()) out.push_back(std::move(r));
    }
    return true;
}

bool parseSize(const std::string& text, int& w, int& h) {
    size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    char* end = nullptr;
    w = int(std::strtol(text.c_str(), &end, 10));
    // For "64x32" parsing must stop exactly at the x; "64 x32" fails here. w is already
    // overwritten by then.
    if (end != text.c_str() + x) return false;
    h = int(std::strtol(text.c_str() + x + 1, &end, 10));
    return *end == 0 && w > 0 && h > 0;
}

}  // namespace assetgen
