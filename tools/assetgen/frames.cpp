/*
 * Turns the sheet recipes into packed picture sheets and paints the standalone pictures beside
 * them. generateSheets takes the recipe files one at a time: loadFrames expands ranges and twins
 * into plain one-frame recipes, paintAny paints each of them, and the finished frames go to
 * writeSheet together. Expansion has to come before painting, because paintFrame reads neither
 * range nor twin. The directory and file helpers are shared with the other generator steps.
 */
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "cards.h"
#include "generate.h"
#include "paint.h"
#include "sheet.h"

namespace assetgen {

namespace {

// The search resumes behind the inserted text, so a replacement that itself contains from is not
// expanded again. from must not be empty, since an empty string matches at every position.
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
    return s;
}

// Cuts the last four characters, so a.png becomes a01.png. loadFrames checks the .png ending only
// later, but it checks the base name too, so a name with another ending is still refused.
std::string withSuffix01(const std::string& name) {
    return name.substr(0, name.size() - 4) + "01.png";
}

}  // namespace

bool makeDirs(const std::string& path) {
    std::string cur;
    std::stringstream ss(path);
    std::string part;
    if (!path.empty() && path[0] == '/') cur = "/";
    while (std::getline(ss, part, '/')) {
        if (part.empty()) continue;
        cur += part + "/";
        // The result is ignored because mkdir also fails for a level that already exists; the stat
        // below decides whether the whole path is a directory.
        mkdir(cur.c_str(), 0755);
    }
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

bool readFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    bytes = ss.str();
    return true;
}

std::vector<std::string> listFiles(const std::string& dir, const std::string& suffix) {
    std::vector<std::string> out;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            // Strictly longer, so a file named exactly like the suffix is left out.
            if (n.size() > suffix.size() &&
                n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(n);
        }
        closedir(d);
    }
    // readdir promises no order; sorting keeps the order of the sheets, and which duplicate frame
    // gets reported, the same on each run.
    std::sort(out.begin(), out.end());
    return out;
}

bool loadFrames(const std::string& path, std::vector<Recipe>& out, std::string& error) {
    std::vector<Recipe> raw;
    if (!readRecipes(path, raw, error)) return false;
    for (auto& r : raw) {
        std::vector<Recipe> items;
        std::string range = r.get("range");
        if (!range.empty()) {
            int a = 0, b = -1;
            if (std::sscanf(range.c_str(), "%d..%d", &a, &b) != 2 ||
                r.word(0).find("%d") == std::string::npos) {
                error = r.where() + ": range needs A..B and a name with %d";
                return false;
            }
            // Both ends count: 3..5 gives three recipes with the values 3, 4 and 5. A start above
            // the end gives none.
            for (int v = a; v <= b; ++v) {
                Recipe e = r;
                e.attrs.erase("range");
                e.words[0] = replaceAll(r.word(0), "%d", std::to_string(v));
                e.attrs["value"] = std::to_string(v);
                if (e.has("text"))
                    e.attrs["text"] = replaceAll(e.attrs["text"], "%d", std::to_string(v));
                items.push_back(e);
            }
        } else {
            items.push_back(r);
        }
        // Twins are made after the range is expanded, so 3..5 with twin=01 yields six recipes,
        // each twin right behind its base.
        for (auto& e : items) {
            std::string twin = e.get("twin");
            e.attrs.erase("twin");
            out.push_back(e);
            if (twin.empty()) continue;
            Recipe t = e;
            // paintFrame darkens the finished picture when it sees this attribute, so for its
            // kinds a twin differs from the base just in name and tint.
            t.attrs["pressed"] = "1";
            if (twin == "pressed") {
                const std::string from = "btn_normal_";
                if (e.word(0).rfind(from, 0) != 0) {
                    error = e.where() + ": twin=pressed needs a btn_normal_ name";
                    return false;
                }
                t.words[0] = "btn_pressed_" + e.word(0).substr(from.size());
            } else if (twin == "01") {
                t.words[0] = withSuffix01(e.word(0));
            } else {
                error = e.where() + ": unknown twin '" + twin + "'";
                return false;
            }
            out.push_back(t);
        }
    }
    for (auto& r : out)
        if (r.word(0).size() < 5 || r.word(0).compare(r.word(0).size() - 4, 4, ".png") != 0) {
            error = r.where() + ": frame name must end in .png";
            return false;
        }
    return true;
}

bool paintAny(const Recipe& r, TextRenderer& text, Canvas& out, std::string& error) {
    // paintFrame sizes out itself, while paintCard expects it to have the frame's size already,
    // hence the canvas made below.
    if (!isCardKind(r.word(1))) return paintFrame(r, text, out, error);
    int w = 0, h = 0;
    if (!parseSize(r.word(2), w, h)) {
        error = r.where() + ": card needs a size";
        return false;
    }
    out = Canvas(w, h);
    return paintCard(r, text, out, error);
}

bool generateSheets(const Options& opts, TextRenderer& text, std::string& error) {
    std::string src = opts.recipes + "/ui/sheets", dst = opts.out + "/ui";
    if (!makeDirs(dst)) {
        error = "cannot create " + dst;
        return false;
    }
    std::set<std::string> seen;  // frame names are global: each lives in exactly one sheet
    for (const std::string& file : listFiles(src, ".txt")) {
        std::string sheet = file.substr(0, file.size() - 4);
        std::vector<Recipe> recipes;
        if (!loadFrames(src + "/" + file, recipes, error)) return false;
        std::vector<Frame> frames;
        for (auto& r : recipes) {
            // insert reports false for a name already taken, also by an earlier sheet. The
            // standalone files further down are not entered here.
            if (!seen.insert(r.word(0)).second) {
                error = r.where() + ": frame " + r.word(0) + " is defined twice";
                return false;
            }
            Frame f;
            f.name = r.word(0);
            if (!paintAny(r, text, f.image, error)) return false;
            frames.push_back(std::move(f));
        }
        if (!writeSheet(dst, sheet, frames, error)) return false;
        // Contact sheets are an extra: if their folder can't be made they are skipped and the run
        // goes on.
        if (!opts.contact.empty() && makeDirs(opts.contact))
            writeContactSheet(opts.contact + "/" + sheet + ".png", sheet, frames, text);
    }
    // Standalone pictures (the splash screens) are plain files next to the sheets.
    std::vector<Recipe> files;
    if (!loadFrames(opts.recipes + "/ui/files.txt", files, error)) return false;
    for (auto& r : files) {
        Canvas c;
        if (!paintAny(r, text, c, error)) return false;
        if (!c.savePng(dst + "/" + r.word(0))) {
            error = "cannot write " + dst + "/" + r.word(0);
            return false;
        }
    }
    return true;
}

}  // namespace assetgen
