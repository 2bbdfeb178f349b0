// Character maps (equal cells, one glyph each) and BMFont text-format bitmap fonts.
#include <algorithm>
#include <sstream>

#include "generate.h"
#include "paint.h"
#include "sheet.h"

namespace assetgen {

namespace {

// Splits text into characters by looking at each lead byte: below 0x80 is one byte, 110xxxxx two,
// 1110xxxx three, anything else four. 0xE4 shifted right by 4 is 14, so that character takes three
// bytes. The input has to be valid UTF-8, as the following bytes are not checked.
std::vector<std::string> utf8Chars(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// The largest size at which every glyph fits in w x h once trimmed.
int fitGlyphs(TextRenderer& tr, const std::vector<std::string>& glyphs, const std::string& style,
              int w, int h) {
    // Starts at twice the cell height because a trimmed glyph can be much lower than its font
    // size, then steps down by one until everything fits. 6 is the floor and is returned without a
    // trial.
    int size = h * 2;
    for (; size > 6; --size) {
        bool fits = true;
        for (auto& g : glyphs) {
            Canvas c = tr.render(g, textStyle(style, size));
            if (c.width() > w || c.height() > h) {
                fits = false;
                break;
            }
        }
        if (fits) break;
    }
    return size;
}

bool charMap(const Options& opts, const Recipe& r, TextRenderer& tr, std::vector<Frame>& shown,
             std::string& error) {
    int cw = 0, ch = 0;
    if (!parseSize(r.word(2), cw, ch)) {
        error = r.where() + ": charmap needs a cell size";
        return false;
    }
    auto chars = utf8Chars(r.get("chars"));
    // chars fixes the number and order of the cells, draw says what is painted in them. Without
    // draw the characters show themselves.
    auto draw = utf8Chars(r.get("draw", r.get("chars")));
    if (chars.empty() || draw.size() != chars.size()) {
        error = r.where() + ": chars and draw must have the same length";
        return false;
    }
    std::string style = r.get("style", "gold");
    std::vector<std::string> digits;
    for (auto& g : draw)
        if (g.size() == 1 && g[0] >= '0' && g[0] <= '9') digits.push_back(g);
    // Digits keep a gap between them: outlined glyphs that fill
    // their cells run into each other in a number.
    const int gap = std::max(2, cw / 8);
    // With 40 px cells the gap is 5, so digits must fit in 35 px; narrow cells still keep 2. A map
    // without digits applies the same limit to all its glyphs.
    int size = fitGlyphs(tr, digits.empty() ? draw : digits, style, cw - gap, ch - 1);
    // The second fit covers the other glyphs, which may use the full cell. Taking the smaller size
    // gives the whole map one common size.
    size = std::min(size, fitGlyphs(tr, draw, style, cw, ch));
    std::string bottom = r.get("bottom");
    Canvas page(cw * int(chars.size()), ch);
    for (size_t i = 0; i < draw.size(); ++i) {
        Canvas g = tr.render(draw[i], textStyle(style, size));
        // Glyphs listed in bottom, such as commas and points, sit with their lower edge 1 px above
        // the cell's bottom; the rest are centred. An empty list matches no glyph.
        float cy =
            bottom.find(draw[i]) != std::string::npos ? ch - g.height() / 2.0f - 1 : ch / 2.0f;
        page.drawCentred(g, cw * (i + 0.5f), cy);
    }
    std::string path = opts.out + "/ui/" + r.word(1);
    shown.push_back({r.word(1), page});
    if (!page.savePng(path)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool bitmapFont(const Options& opts, const Recipe& r, TextRenderer& tr, std::vector<Frame>& shown,
                std::string& error) {
    std::string name = r.word(1);  // "gold_font.fnt"
    // Drops a four-character extension; the same base then names the picture, the font face and
    // the page entry in the .fnt text.
    std::string base = name.substr(0, name.size() - 4);
    auto chars = utf8Chars(r.get("chars"));
    auto draw = utf8Chars(r.get("draw", r.get("chars")));
    if (chars.empty() || draw.size() != chars.size()) {
        error = r.where() + ": chars and draw must have the same length";
        return false;
    }
    TextStyle st = textStyle(r.get("style", "gold"), int(r.num("size", 34)));
    std::vector<Canvas> glyphs;
    int lineHeight = 0, x = 0;
    // First pass: render and measure, because the page size must be known before anything can be
    // placed. The 2 px after each glyph keep neighbours from bleeding into each other when the
    // font is scaled.
    for (auto& d : draw) {
        glyphs.push_back(tr.render(d, st));
        lineHeight = std::max(lineHeight, glyphs.back().height());
        x += glyphs.back().width() + 2;
    }
    Canvas page(x, lineHeight);
    std::ostringstream fnt;
    fnt << "info face=\"" << base << "\" size=" << st.size
        << " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 "
           "spacing=2,0 outline=0\n"
        << "common lineHeight=" << lineHeight << " base=" << lineHeight
        << " scaleW=" << page.width() << " scaleH=" << page.height() << " pages=1 packed=0\n"
        << "page id=0 file=\"" << base << ".png\"\n"
        << "chars count=" << chars.size() << "\n";
    // Second pass: x must advance exactly as in the measuring loop, or the glyphs would run past
    // the page and the coordinates would be wrong.
    x = 0;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Canvas& g = glyphs[i];
        // Lower glyphs are centred in the line. The same y serves as position on the page and as
        // yoffset, so the text drawn in the game keeps that centring.
        int y = (lineHeight - g.height()) / 2;
        page.draw(g, x, y);
        fnt << "char id=" << int(static_cast<unsigned char>(chars[i][0])) << " x=" << x
            << " y=" << y << " width=" << g.width() << " height=" << g.height()
            << " xoffset=0 yoffset=" << y << " xadvance=" << g.width() + 1 << " page=0 chnl=15\n";
        x += g.width() + 2;
    }
    std::string dir = opts.out + "/ui/";
    shown.push_back({base + ".png", page});
    // The text file refers to the picture by name, so the font is usable only when both are
    // written.
    if (!page.savePng(dir + base + ".png") || !writeFile(dir + name, fnt.str())) {
        error = "cannot write " + dir + name;
        return false;
    }
    return true;
}

}  // namespace

// Here the first word of a recipe picks the type and the second is the output file, unlike frame
// recipes, where the name comes first. shown collects a copy of each page for the contact sheet.
bool generateGlyphImages(const Options& opts, TextRenderer& text, std::string& error) {
    std::vector<Recipe> recipes;
    if (!readRecipes(opts.recipes + "/ui/glyphs.txt", recipes, error)) return false;
    // Made here as well, so this step does not depend on generateSheets having run before it.
    if (!makeDirs(opts.out + "/ui")) {
        error = "cannot create " + opts.out + "/ui";
        return false;
    }
    std::vector<Frame> shown;
    for (auto& r : recipes) {
        if (r.word(0) == "charmap") {
            if (!charMap(opts, r, text, shown, error)) return false;
        } else if (r.word(0) == "font") {
            if (!bitmapFont(opts, r, text, shown, error)) return false;
        } else {
            error = r.where() + ": expected 'charmap' or 'font'";
            return false;
        }
    }
    if (!opts.contact.empty() && makeDirs(opts.contact))
        writeContactSheet(opts.contact + "/glyphs.png", "character maps and fonts", shown, text);
    return true;
}

}  // namespace assetgen
