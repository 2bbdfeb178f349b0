// Every asset name the game can ask for must resolve in the generated tree. Names come from two
// sources, never from a list kept here: the string literals of the screens' code (Classes/,
// the match core excluded) and the asset catalogue, the markdown list of every asset by screen.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "resource_tree.h"

using assettest::ResourceTree;

namespace {

// Checks the generated resource tree against the names that the sources and the catalogue use.
// Helpers cut the catalogue into numbered sections, lines and table cells, and expand its
// shorthand into full names; another scans the sources for string literals. The tests pass those
// names to one shared ResourceTree and also check what lies behind them: sheet geometry, image
// sizes, font glyphs, animation keys, scrambled sounds and texts. Tests that cannot work without
// the catalogue skip themselves, and several require a minimum count so that a parser that finds
// nothing cannot pass.
const std::string kRoot = DDZ_RESOURCE_DIR;

// Gives the catalogue's text, or an empty string when no path is configured. Tests take the empty
// string as the sign to skip or to use a built-in list.
std::string catalogueText() {
    const char* env = std::getenv("DDZ_ASSETS_DOC");
    // A variable that is set but empty counts as unset, so the compiled-in path applies.
    std::string path = env && *env ? env : DDZ_ASSETS_DOC;
    std::string text;
    if (!path.empty()) ResourceTree::readFile(path, text);
    return text;
}

// Loads the sheets on the first call and shares the result, so the tests can run in any order. The
// object is never deleted and so stays valid until the process ends. Problems met while loading
// are read from errors() by the sheet test.
ResourceTree& tree() {
    static ResourceTree* t = [] {
        auto* r = new ResourceTree(kRoot);
        r->loadSheets();
        return r;
    }();
    return *t;
}

// One "## N." section of the catalogue, without its heading.
std::string section(const std::string& doc, int n) {
    // The leading newline ties the match to the start of a line, and the dot keeps section 1 from
    // matching "## 12.". A heading on the very first line of the text would not be found.
    std::string head = "\n## " + std::to_string(n) + ".";
    size_t a = doc.find(head);
    if (a == std::string::npos) return "";
    // Subheadings with three hashes do not end a section, because a space must follow the second
    // hash. The last section runs to the end of the text.
    size_t b = doc.find("\n## ", a + head.size());
    return doc.substr(a + head.size(),
                      b == std::string::npos ? std::string::npos : b - a - head.size());
}

std::vector<std::string> lines(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    for (std::string l; std::getline(ss, l);) out.push_back(l);
    return out;
}

// Splits a table row at its bars: "| a | b |" gives " a " and " b ", with the spaces kept. A line
// without bars gives no cells, so callers check the size before indexing.
std::vector<std::string> cells(const std::string& row) {
    std::vector<std::string> out;
    std::stringstream ss(row);
    std::string c;
    std::getline(ss, c, '|');  // text before the first bar
    while (std::getline(ss, c, '|')) out.push_back(c);
    return out;
}

// Quoted names in a piece of catalogue text, with its shorthands expanded:
// "tao3.png" … "tao15.png" and "issueName1"–"3" (ranges), "ShopExplain7", "…8" (same stem),
// "img_ddz_cj_nub_01.png", "_02" (same stem, other suffix).
std::vector<std::string> quotedNames(const std::string& text) {
    static const std::regex kQuoted("\"([^\"]*)\"");
    // Splits a name at its last run of digits, because the tail may hold none: "img2_07.png"
    // becomes "img2_", "07" and ".png".
    static const std::regex kNumbered("^(.*?)(\\d+)(\\D*)$");
    std::vector<std::string> out;
    std::string gap;
    size_t last = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kQuoted);
         it != std::sregex_iterator(); ++it) {
        std::string q = (*it)[1];
        // The text between the previous closing quote and this opening one decides whether the two
        // names form a range.
        gap = text.substr(last, it->position() - last);
        last = it->position() + it->length();
        std::smatch prev, cur;
        // A comma in the gap means a list, so "a1", … "a5" is not taken as a range.
        bool isRange = !out.empty() &&
                       (gap.find("…") != std::string::npos || gap.find("–") != std::string::npos) &&
                       gap.find(',') == std::string::npos;
        // This is the last name put out, not the last one quoted. After an expanded shorthand the
        // next one therefore builds on the full name.
        std::string p = out.empty() ? "" : out.back();
        if (q.rfind("…", 0) == 0 && std::regex_match(p, prev, kNumbered)) {
            // "ShopExplain7" followed by "…8" gives "ShopExplain8". The ellipsis takes several
            // bytes in UTF-8, so its length is measured rather than assumed to be 1.
            out.push_back(prev[1].str() + q.substr(std::string("…").size()) + prev[3].str());
        } else if (!q.empty() && q[0] == '_' && !p.empty() && p.rfind('_') != std::string::npos &&
                   p.find('.') != std::string::npos) {
            // Replaces the part from the last underscore to the last dot: "img_ddz_cj_nub_01.png"
            // followed by "_02" gives "img_ddz_cj_nub_02.png".
            size_t us = p.rfind('_'), dot = p.rfind('.');
            out.push_back(p.substr(0, us) + q + p.substr(dot));
        } else if (isRange && std::regex_match(p, prev, kNumbered) &&
                   (std::regex_match(q, cur, kNumbered) ||
                    std::regex_match(q, std::regex("\\d+")))) {
            std::string stem = prev[1], tail = prev[3];
            // The end of a range may be a full name or bare digits, as in "issueName1"–"3".
            std::string endDigits = std::regex_match(q, std::regex("\\d+")) ? q : cur[2].str();
            int a = std::stoi(prev[2]), b = std::stoi(endDigits);
            // A leading zero in the start number fixes the width: 01 to 12 continues with 02,
            // while 3 to 15 continues with 4.
            size_t width = prev[2].length() > 1 && prev[2].str()[0] == '0' ? prev[2].length() : 0;
            // The start is already in the list, so "tao3.png" … "tao15.png" adds 4 to 15. A
            // backward range, or one spanning 1000 or more, adds nothing, not even its end name.
            for (int v = a + 1; v <= b && b - a < 1000; ++v) {
                std::string n = std::to_string(v);
                while (n.size() < width) n = "0" + n;
                out.push_back(stem + n + tail);
            }
        } else {
            out.push_back(q);
        }
    }
    return out;
}

// Every frame name written in the screen-by-screen paragraphs: bare "xxx.png" words, "/P" for
// the pressed twin, "/"…01"" for the 01 twin, "a.png … b.png" ranges.
std::vector<std::string> catalogueFrames(const std::string& doc) {
    // Group 1 is the name without its extension, group 2 the optional twin mark. Unlike
    // quotedNames(), this works on unquoted words, so the name must start with a letter or
    // underscore.
    static const std::regex kWord("([A-Za-z_][A-Za-z0-9_+]*)\\.png(/P|/\"…01\")?");
    std::vector<std::string> out;
    std::string text = section(doc, 4);
    size_t last = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kWord);
         it != std::sregex_iterator(); ++it) {
        std::string stem = (*it)[1], twin = (*it)[2];
        std::string gap = text.substr(last, it->position() - last);
        last = it->position() + it->length();
        static const std::regex kTail("^(.*?)(\\d+)(\\D*)$");
        std::smatch a, b;
        // A range needs the same text before and after the number on both sides; otherwise the
        // second name simply stands by itself.
        if (!out.empty() && gap.find("…") != std::string::npos &&
            gap.find(',') == std::string::npos &&
            std::regex_match(out.back(), a, std::regex("^(.*?)(\\d+)(\\D*)\\.png$")) &&
            std::regex_match(stem, b, kTail) && a[1] == b[1] && a[3] == b[3]) {
            int from = std::stoi(a[2]), to = std::stoi(b[2]);
            // Stops before the end number because the end name is pushed below like any other:
            // "a1.png … a4.png" adds a2 and a3 here, then a4. Numbers are padded to the length of
            // the start number.
            for (int v = from + 1; v < to; ++v) {
                std::string n = std::to_string(v);
                while (n.size() < size_t(a[2].length())) n = "0" + n;
                out.push_back(a[1].str() + n + a[3].str() + ".png");
            }
        }
        out.push_back(stem + ".png");
        // The prefix is 11 characters long, so "btn_normal_x.png/P" also gives
        // "btn_pressed_x.png".
        if (twin == "/P" && stem.rfind("btn_normal_", 0) == 0)
            out.push_back("btn_pressed_" + stem.substr(11) + ".png");
        // "/P" is two bytes long, so a longer mark can only be the 01 form: "x.png" then also
        // gives "x01.png".
        if (twin.size() > 2) out.push_back(stem + "01.png");
    }
    return out;
}

// 255 − b flips all eight bits, so applying it twice restores the input: 'I' is 73, becomes 182,
// and 255 − 182 is 73 again.
std::string unscramble(std::string bytes) {
    for (char& b : bytes) b = char(255 - (unsigned char)b);
    return bytes;
}

// Accepts an ID3 tag or an MPEG frame sync, which is eleven set bits: 0xFF and the top three bits
// of the next byte. The size test comes first and makes the indexing valid. The casts matter
// because a signed char holding 0xFF would compare as −1.
bool looksLikeMp3(const std::string& b) {
    return b.size() > 256 &&
           (b.compare(0, 3, "ID3") == 0 ||
            ((unsigned char)b[0] == 0xFF && ((unsigned char)b[1] & 0xE0) == 0xE0));
}

// String literals of the screens' sources (Classes/ without the match core).
std::vector<std::string> codeLiterals(std::vector<std::string>* keys) {
    // Walks the folders with a stack instead of recursion. All literals are returned, and text
    // keys are also collected when keys is not null. The scan works on plain text, so quoted words
    // in source comments count as well.
    std::vector<std::string> out;
    std::vector<std::string> dirs = {std::string(DDZ_SOURCE_ROOT) + "/Classes"};
    // A backslash takes the next character with it, so an escaped quote does not end the literal.
    // Escapes stay as written and are not decoded.
    static const std::regex kLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\"");
    // Catches the first argument of chineseWord() and getTips() when it is a literal; keys put
    // together at run time are not seen.
    static const std::regex kKey("(?:chineseWord|getTips)\\s*\\(\\s*\"([^\"]+)\"");
    while (!dirs.empty()) {
        std::string dir = dirs.back();
        dirs.pop_back();
        for (const std::string& n : assettest::listDir(dir)) {
            std::string p = dir + "/" + n;
            if (n == "QB") continue;
            // A name without a dot is taken for a folder and queued.
            if (n.find('.') == std::string::npos) {
                dirs.push_back(p);
                continue;
            }
            if (!std::regex_search(n, std::regex("\\.(h|cpp|inc)$"))) continue;
            std::string src;
            ResourceTree::readFile(p, src);
            for (auto it = std::sregex_iterator(src.begin(), src.end(), kLiteral);
                 it != std::sregex_iterator(); ++it)
                out.push_back((*it)[1]);
            for (auto it = std::sregex_iterator(src.begin(), src.end(), kKey);
                 it != std::sregex_iterator(); ++it)
                if (keys) keys->push_back((*it)[1]);
        }
    }
    return out;
}

// Returns a fresh copy each time, so callers may index it with unknown keys, which adds empty
// entries, without affecting other tests.
std::map<std::string, std::string> strings() {
    std::map<std::string, std::string> s;
    ResourceTree::readStringDict(kRoot + "/raw/strings.plist", s);
    return s;
}

// The size test must come first, or the subtraction would wrap around for a string shorter than
// the suffix.
bool endsWith(const std::string& s, const std::string& t) {
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test body. The
// empty branch with its own else keeps an else in the surrounding code from attaching to the
// macro's if, and the caller's semicolon ends the statement.
#define NEED_CATALOGUE(doc) \
    if (!(doc).empty()) {   \
    } else                  \
        GTEST_SKIP() << "asset catalogue not configured (DDZ_ASSETS_DOC)"

}  // namespace

TEST(AssetSheets, AreWellFormedAndHoldEachFrameOnce) {
    ResourceTree& t = tree();
    // Loading problems are reported one by one without stopping, so one run lists them all.
    for (auto& e : t.errors()) ADD_FAILURE() << e;
    const char* kSheets[] = {"loading", "helpBg",   "lumora_logo", "main",     "play",
                             "store",   "cards",    "mission",     "everyday", "csy",
                             "endpack", "endgame",  "gameover",    "hosting",  "laizi",
                             "lose",    "notecard", "person",      "perverse", "returnhall",
                             "setting", "turnover", "help",        "jpq",      "moreGame"};
    for (const char* s : kSheets) EXPECT_TRUE(t.sheets().count(s)) << "sheet " << s << ".plist";
    for (auto& [name, sheet] : t.sheets()) {
        EXPECT_EQ(sheet.texture, name + ".png");
        EXPECT_LE(sheet.width, 2048) << name;
        EXPECT_LE(sheet.height, 2048) << name;
    }
    for (auto& [name, f] : t.frames()) {
        // Throws if a frame names a sheet that was not loaded, which also fails the test.
        const auto& sheet = t.sheets().at(f.sheet);
        EXPECT_FALSE(f.rotated) << name;
        // The source size must equal the packed size, for example "{126,171}", which means that no
        // frame had its borders trimmed.
        EXPECT_EQ(f.sourceSize, "{" + std::to_string(f.w) + "," + std::to_string(f.h) + "}")
            << name;
        EXPECT_TRUE(f.x >= 0 && f.y >= 0 && f.x + f.w <= sheet.width && f.y + f.h <= sheet.height)
            << name;
    }
    // Released with the loading screen: only the bar may live there.
    for (auto& f : t.sheets().at("loading").frames)
        EXPECT_EQ(f.rfind("img_loading_jdt", 0), 0u) << f;
    // Looking up an absent frame with at() would throw; the empty string turns it into an ordinary
    // mismatch that names the frame.
    for (const char* f : {"img_ddz_tybg01.png", "img_ddz_tybg02.png", "img_ddz_tybg03.png"})
        EXPECT_EQ(t.frames().count(f) ? t.frames().at(f).sheet : "", "helpBg") << f;
}

// Sorts each literal by its shape and looks it up accordingly: number patterns, bare pictures,
// data files, sounds, then animation folders. The branches are tried in order, so a pattern is
// never looked up as a literal file name.
TEST(AssetNames, EveryNameInTheCodeResolves) {
    ResourceTree& t = tree();
    std::vector<std::string> keys;
    auto texts = strings();
    static const std::regex kName("[A-Za-z0-9_+]+(/[A-Za-z0-9_+]+)*\\.(png|plist|fnt|mp3)");
    // Matches names with a number placeholder such as %d or %02d.
    static const std::regex kPattern("[A-Za-z0-9_]*%0?\\d*d[A-Za-z0-9_]*\\.png");
    for (const std::string& lit : codeLiterals(&keys)) {
        // Only whole names count: log formats and suffixes glued on at run time do not, and
        // neither do the screenshots the program writes itself.
        bool pattern = std::regex_match(lit, kPattern);
        if (lit.rfind("shot_", 0) == 0 ||
            (!pattern && !std::regex_match(lit, kName) && lit.rfind("fla_", 0) != 0))
            continue;
        // Dots and pluses are escaped before the placeholder is replaced; the other way round, the
        // plus in the inserted "\d+" would be escaped too. "tao%d.png" ends up as "tao\d+\.png".
        if (pattern) {
            // "img_guanka_%d.png", "tao%d.png": at least one frame or file of that shape.
            std::regex re(std::regex_replace(std::regex_replace(lit, std::regex("[.+]"), "\\$&"),
                                             std::regex("%0?\\d*d"), "\\d+"));
            bool any = false;
            for (auto& [name, f] : t.frames()) any = any || std::regex_match(name, re);
            for (auto& n : assettest::listDir(kRoot + "/ui")) any = any || std::regex_match(n, re);
            EXPECT_TRUE(any) << "no picture matches " << lit;
        } else if (endsWith(lit, ".png") && lit.find('/') == std::string::npos) {
            EXPECT_TRUE(t.hasPicture(lit)) << "picture " << lit;
        } else if (endsWith(lit, ".plist") || endsWith(lit, ".fnt")) {
            EXPECT_FALSE(t.resolve(lit).empty()) << "file " << lit;
        } else if (endsWith(lit, ".mp3") && lit != "Unknown.mp3") {
            EXPECT_FALSE(t.resolve(lit).empty()) << "sound " << lit;
        } else if (std::regex_match(lit, std::regex("fla_[a-z]+"))) {
            EXPECT_FALSE(t.resolve("ani/" + lit + "/skeleton.xml").empty()) << "animation " << lit;
        }
    }
    // operator[] gives an empty string for an unknown key, so absent and blank texts both fail
    // here.
    for (auto& k : keys) EXPECT_FALSE(texts[k].empty()) << "text key " << k;
}

TEST(AssetNames, EveryCatalogueFrameResolves) {
    std::string doc = catalogueText();
    NEED_CATALOGUE(doc);
    ResourceTree& t = tree();
    std::vector<std::string> names = catalogueFrames(doc);
    // Section 3 quotes its names, so it goes through the other parser. Names holding a % are
    // patterns, not files, and are left out.
    for (auto& n : quotedNames(section(doc, 3)))
        if (endsWith(n, ".png") && n.find('%') == std::string::npos) names.push_back(n);
    EXPECT_GT(names.size(), 400u) << "the catalogue parser lost its way";
    for (auto& n : names) EXPECT_TRUE(t.hasPicture(n)) << n;
    for (auto& n : quotedNames(section(doc, 3))) {
        // The frame map is asked first because at() below would throw for a name that is not in a
        // sheet.
        if (!t.frames().count(n)) continue;
        // Card faces share one size: the hand layout and hit boxes rely on it.
        if (std::regex_match(n, std::regex("(tao|xin|mei|fang|wang|laizi|bg)\\d+\\.png"))) {
            EXPECT_EQ(t.frames().at(n).w, 126) << n;
            EXPECT_EQ(t.frames().at(n).h, 171) << n;
        }
    }
}

TEST(AssetNames, CharacterMapsHaveTheirCells) {
    std::string doc = catalogueText();
    NEED_CATALOGUE(doc);
    int checked = 0;
    for (auto& row : lines(section(doc, 5))) {
        auto c = cells(row);
        if (c.size() < 4 || c[0].find(".png") == std::string::npos) continue;
        int cw = 0, ch = 0;
        // Rows whose second cell is not a size, such as a table heading, are passed over.
        if (std::sscanf(c[1].c_str(), "%d × %d", &cw, &ch) != 2) continue;
        // "0–9 :" is eleven cells, ". / 0–9" twelve, "1–9" nine.
        int count = 0;
        std::stringstream ss(c[3]);
        for (std::string tok; ss >> tok;) {
            int a = 0, b = 0;
            // A token that does not read as two numbers counts as one cell. For ". / 0–9" that is
            // 1 + 1 + (9 − 0 + 1) = 12.
            count += std::sscanf(tok.c_str(), "%d–%d", &a, &b) == 2 ? b - a + 1 : 1;
        }
        for (auto& img : quotedNames(c[0])) {
            int w = 0, h = 0;
            std::string path = tree().resolve(img);
            ASSERT_TRUE(ResourceTree::pngSize(path, w, h)) << img;
            // The cells lie in a single row, so eleven cells of 17 × 21 need a picture of 187 ×
            // 21.
            EXPECT_EQ(w, cw * count) << img;
            EXPECT_EQ(h, ch) << img;
            ++checked;
        }
    }
    EXPECT_GE(checked, 16);
}

TEST(AssetNames, BitmapFontsDrawDigitsAndTheTenThousandSign) {
    std::string doc = catalogueText();
    // These two names serve when there is no catalogue, so this test runs either way.
    std::vector<std::string> fonts = {"gold_font.fnt", "game_gold_font.fnt"};
    if (!doc.empty()) {
        fonts.clear();
        for (auto& n : quotedNames(section(doc, 6)))
            if (endsWith(n, ".fnt")) fonts.push_back(n);
    }
    ASSERT_FALSE(fonts.empty());
    for (auto& f : fonts) {
        std::string path = tree().resolve(f), text;
        ASSERT_TRUE(ResourceTree::readFile(path, text)) << f;
        std::smatch page;
        ASSERT_TRUE(std::regex_search(text, page, std::regex("page id=0 file=\"([^\"]+)\""))) << f;
        int w = 0, h = 0;
        // The page picture is looked up beside the font file. If the path holds no slash, npos + 1
        // wraps to 0 and the prefix is empty.
        EXPECT_TRUE(
            ResourceTree::pngSize(path.substr(0, path.rfind('/') + 1) + page[1].str(), w, h))
            << f;
        // As int, the characters print as their codes, 48, 53, 57 and 59, which is how the font
        // file lists them.
        for (int id : {'0', '5', '9', ';'}) {
            std::smatch m;
            // The space after the code keeps 48 from matching 480. The four fields must follow in
            // exactly this order.
            std::regex glyph("char id=" + std::to_string(id) +
                             " x=(\\d+) y=(\\d+) width=(\\d+) height=(\\d+)");
            ASSERT_TRUE(std::regex_search(text, m, glyph)) << f << " lacks char " << char(id);
            EXPECT_LE(std::stoi(m[1]) + std::stoi(m[3]), w) << f;
            EXPECT_LE(std::stoi(m[2]) + std::stoi(m[4]), h) << f;
            EXPECT_GT(std::stoi(m[4]), 20) << f << ": gold digits must be readable";
        }
    }
}

TEST(AssetNames, AnimationsHaveTheirNamedPlaysAndFrames) {
    std::string doc = catalogueText();
    NEED_CATALOGUE(doc);
    int checked = 0;
    for (auto& row : lines(section(doc, 7))) {
        auto c = cells(row);
        if (c.size() < 2 || c[0].find("fla_") == std::string::npos) continue;
        for (auto& name : quotedNames(c[0])) {
            std::string dir = "ani/" + name + "/";
            tinyxml2::XMLDocument skel, atlas;
            ASSERT_EQ(skel.LoadFile(tree().resolve(dir + "skeleton.xml").c_str()),
                      tinyxml2::XML_SUCCESS)
                << name;
            ASSERT_EQ(atlas.LoadFile(tree().resolve(dir + "texture.xml").c_str()),
                      tinyxml2::XML_SUCCESS)
                << name;
            auto* at = atlas.FirstChildElement("atlas");
            ASSERT_TRUE(at && at->Attribute("image")) << name;
            int tw = 0, th = 0;
            ASSERT_TRUE(ResourceTree::pngSize(tree().resolve(dir + at->Attribute("image")), tw, th))
                << name;
            // Used as a set of the frame names in this atlas, against which the bones are checked
            // below.
            std::map<std::string, bool> frames;
            for (auto* f = at->FirstChildElement("frame"); f; f = f->NextSiblingElement("frame")) {
                frames[f->Attribute("name")] = true;
                EXPECT_LE(f->IntAttribute("x") + f->IntAttribute("w"), tw) << name;
                EXPECT_LE(f->IntAttribute("y") + f->IntAttribute("h"), th) << name;
            }
            // The pointers belong to skel, which lives in the same pass of the loop and so
            // outlasts them.
            std::map<std::string, const tinyxml2::XMLElement*> plays;
            for (auto* a = skel.FirstChildElement("skeleton")->FirstChildElement("animation"); a;
                 a = a->NextSiblingElement("animation"))
                plays[a->Attribute("name")] = a;
            for (auto& play : quotedNames(c[1])) {
                ASSERT_TRUE(plays.count(play)) << name << " lacks " << play;
                const tinyxml2::XMLElement* a = plays[play];
                float duration = a->FloatAttribute("duration");
                int loop = a->IntAttribute("loop");
                // Effects are removed 3 s after they start: a one-shot must be over by then.
                if (loop > 0) {
                    EXPECT_LT(duration * loop, 3.0f) << name << "/" << play;
                }
                for (auto* b = a->FirstChildElement("bone"); b; b = b->NextSiblingElement("bone")) {
                    EXPECT_TRUE(frames.count(b->Attribute("frame")))
                        << name << " bone frame " << b->Attribute("frame");
                    // Starts below zero so that a first key at time 0 passes. Equal times are
                    // accepted, going back is not.
                    float prev = -1;
                    for (auto* k = b->FirstChildElement("key"); k;
                         k = k->NextSiblingElement("key")) {
                        EXPECT_GE(k->FloatAttribute("t"), prev) << name << ": keys out of order";
                        prev = k->FloatAttribute("t");
                        // The small margin absorbs float rounding when the last key lies at the
                        // very end.
                        EXPECT_LE(prev, duration + 1e-3f) << name;
                    }
                }
            }
            ++checked;
        }
    }
    EXPECT_EQ(checked, 19);
}

TEST(AssetNames, EverySoundExistsScrambled) {
    std::string doc = catalogueText();
    NEED_CATALOGUE(doc);
    std::vector<std::string> files;
    for (auto& row : lines(section(doc, 8))) {
        auto c = cells(row);
        // Voice rows are table rows that start with a quoted name. Each name stands for two files,
        // one per voice folder, and the comma operator joins both pushes into one statement.
        if (row.rfind("| \"", 0) == 0 && c.size() >= 2)
            for (auto& v : quotedNames(c[0]))
                files.push_back("boy/men" + v + ".mp3"),
                    files.push_back("grils/women" + v + ".mp3");
        // Effects and music are listed in plain lines rather than table rows, so the whole line is
        // searched for quoted names.
        if (row.rfind("Effects", 0) == 0 || row.rfind("Music", 0) == 0)
            for (auto& v : quotedNames(row)) files.push_back(v + ".mp3");
    }
    EXPECT_EQ(files.size(), 94u + 14u);
    for (auto& f : files) {
        std::string bytes;
        ASSERT_TRUE(ResourceTree::readFile(kRoot + "/sound/" + f, bytes)) << f;
        // Both directions are needed: the stored bytes must not pass as an MP3, and their
        // complement must.
        EXPECT_FALSE(looksLikeMp3(bytes)) << f << " is stored in the clear";
        EXPECT_TRUE(looksLikeMp3(unscramble(bytes))) << f << " does not restore to an MP3";
    }
}

TEST(AssetTexts, EveryCatalogueKeyHasAText) {
    auto texts = strings();
    ASSERT_FALSE(texts.empty()) << "raw/strings.plist";
    // Runs before the catalogue is asked for, so this rule is checked even when the rest is
    // skipped.
    for (auto& [k, v] : texts)
        EXPECT_EQ(v.find('%'), std::string::npos) << k << ": numbers are appended by the code";
    std::string doc = catalogueText();
    NEED_CATALOGUE(doc);
    std::vector<std::string> keys, taskIds;
    for (auto& row : lines(section(doc, 9))) {
        auto c = cells(row);
        if (c.size() < 2 || c[0].find('"') == std::string::npos ||
            c[0].find(".plist") != std::string::npos)
            continue;
        for (auto& k : quotedNames(c[0])) {
            // "rwsm1" … "rwsm759" (same ids): the explanations follow the task titles' ids.
            if (c[0].find("same ids") != std::string::npos &&
                std::regex_match(k, std::regex("rwsm\\d+")))
                continue;
            keys.push_back(k);
            // Keeps what follows the four-letter prefix, so "rwbt12" gives "12".
            if (k.rfind("rwbt", 0) == 0) taskIds.push_back(k.substr(4));
        }
        // Builds the explanation keys from the ids gathered so far, so the row with the titles has
        // to come earlier in the section.
        if (c[0].find("same ids") != std::string::npos)
            for (auto& id : taskIds) keys.push_back("rwsm" + id);
    }
    EXPECT_GT(keys.size(), 120u) << "the catalogue parser lost its way";
    for (auto& k : keys) EXPECT_FALSE(texts[k].empty()) << "text key " << k;
}

TEST(AssetTexts, NameListsSplitIntoCleanNames) {
    std::map<std::string, std::string> names;
    ASSERT_TRUE(ResourceTree::readStringDict(kRoot + "/raw/PlayerName.plist", names));
    for (const char* list : {"boyName", "grilsName"}) {
        // If the list is absent this reads an empty string, and the lower limit on the count then
        // fails.
        std::stringstream ss(names[list]);
        int count = 0;
        // Two commas in a row give an empty name, which fails below; a comma at the very end gives
        // no further name.
        for (std::string n; std::getline(ss, n, ',');) {
            // The game removes "\n\t" from a picked name; nothing else may be left around it.
            for (size_t p; (p = n.find("\n\t")) != std::string::npos;) n.erase(p, 2);
            EXPECT_FALSE(n.empty()) << list;
            EXPECT_EQ(n.find_first_of(" \n\t"), std::string::npos) << list << ": '" << n << "'";
            ++count;
        }
        EXPECT_GE(count, 20) << list;
        EXPECT_LE(count, 50) << list;
    }
}

TEST(AssetFonts, TheCjkFontIsBundled) {
    int size = 0;
    std::string bytes;
    ASSERT_TRUE(ResourceTree::readFile(kRoot + "/fonts/wqy-microhei.ttc", bytes));
    size = int(bytes.size());
    EXPECT_GT(size, 1000000);
    // "ttcf" is the signature that opens a TrueType collection, so a single-font file under this
    // name would fail.
    EXPECT_EQ(bytes.compare(0, 4, "ttcf"), 0);
}
