/*
 * Lays out and draws text in three ways. System-font text is rendered into one texture, while
 * bitmap-font and character-map text becomes a list of glyph frames with offsets. The setters that
 * affect layout store their value and call relayout(), which rebuilds the result for the label's
 * kind; draw() only reads that result. Fonts live in one cache shared by the labels.
 */
#include "engine/text/label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/render/renderer.h"
#include "engine/resource/file_utils.h"

namespace eng {

// Glyph metrics by code point. Each box is in pixels of the page image; the offsets place it
// relative to the pen and the line's top, and the advance moves the pen on.
struct BitmapFont {
    struct Char {
        int x = 0, y = 0, w = 0, h = 0, xoff = 0, yoff = 0, advance = 0;
    };
    int lineHeight = 0;
    int base = 0;
    std::map<int, Char> chars;
    TexturePtr page;
};

namespace {

const char* kDefaultFont = "fonts/wqy-microhei.ttc";

struct FontCache {
    std::string file;  // set by setSystemFontFile, else the default resource
    // Keyed by path and pixel size because an open TTF_Font has one size. The cache owns these
    // pointers, so callers must not close them or keep them past clear().
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    std::map<std::string, std::shared_ptr<BitmapFont>> bitmapFonts;
    bool ttfReady = false;
    ~FontCache() { clear(); }
    void clear() {
        // Fonts must be closed before TTF_Quit. Resetting ttfReady lets systemFont start SDL_ttf
        // again later, so the cache can be used after a purge.
        for (auto& [key, font] : fonts) TTF_CloseFont(font);
        fonts.clear();
        // Labels hold their bitmap font by shared pointer, so theirs outlives this.
        bitmapFonts.clear();
        if (ttfReady) TTF_Quit();
        ttfReady = false;
    }
};

FontCache& cache() {
    static FontCache c;
    return c;
}

TTF_Font* systemFont(int px) {
    FontCache& c = cache();
    // A path set by setSystemFontFile is used as it stands; only the default goes through the
    // resource lookup.
    std::string path =
        c.file.empty() ? FileUtils::getInstance().fullPathForFilename(kDefaultFont) : c.file;
    if (path.empty()) {
        logWarnOnce("font:default", "no system font \"%s\"; system-font labels draw nothing",
                    kDefaultFont);
        return nullptr;
    }
    auto key = std::make_pair(path, px);
    auto it = c.fonts.find(key);
    if (it != c.fonts.end()) return it->second;
    if (!c.ttfReady) {
        if (TTF_Init() != 0) {
            logWarnOnce("font:ttf", "cannot start SDL_ttf: %s", TTF_GetError());
            return nullptr;
        }
        c.ttfReady = true;
    }
    TTF_Font* f = TTF_OpenFont(path.c_str(), px);
    if (!f) {
        logWarnOnce("font:" + path, "cannot open font %s: %s", path.c_str(), TTF_GetError());
        return nullptr;
    }
    // Only fonts that opened are cached, so a failed one is tried again at the next layout.
    c.fonts[key] = f;
    return f;
}

// Byte length of the UTF-8 sequence starting with b (1 for stray bytes).
size_t utf8Len(unsigned char b) {
    if (b < 0x80) return 1;
    // The count of leading one bits gives the length: 0xE4 is 11100100, and 0xE4 >> 4 is 0xE, so
    // it starts 3 bytes. A continuation byte such as 0xA9 matches none of these and falls through
    // to 1.
    if ((b >> 5) == 0x6) return 2;
    if ((b >> 4) == 0xe) return 3;
    if ((b >> 3) == 0x1e) return 4;
    return 1;
}

// Expects n from utf8Len for the byte at i. For C3 A9, n is 2: 0xC3 & 0x1F is 3, then (3 << 6) |
// 0x29 gives 233, the code point of é. A stray byte comes back as its own value.
int decodeUtf8(const std::string& s, size_t i, size_t n) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data() + i);
    if (n == 1) return p[0];
    // A sequence cut off by the end of the text becomes '?' instead of reading past it.
    if (i + n > s.size()) return '?';
    int cp = p[0] & (0xff >> (n + 1));
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (p[k] & 0x3f);
    return cp;
}

int textWidth(TTF_Font* f, const std::string& s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    TTF_SizeUTF8(f, s.c_str(), &w, &h);
    return w;
}

// Splits into lines at "\n" and, with a width, wraps: CJK breaks between any two
// characters, other text at the last space when there is one.
std::vector<std::string> wrapLines(TTF_Font* f, const std::string& text, int maxWidth) {
    std::vector<std::string> out;
    std::string line;
    // Index into line, not into text, so it must be reset whenever line is replaced.
    size_t lastSpace = std::string::npos;
    for (size_t i = 0; i < text.size();) {
        const size_t n = utf8Len(static_cast<unsigned char>(text[i]));
        const std::string ch = text.substr(i, n);
        i += n;
        if (ch == "\n") {
            out.push_back(line);
            line.clear();
            lastSpace = std::string::npos;
            continue;
        }
        // Only a wrapped label measures; an unwrapped one grows its line in place, so that a
        // long text costs its length, not its length squared.
        if (maxWidth > 0 && !line.empty() && textWidth(f, line + ch) > maxWidth) {
            // A one-byte character moves the unfinished word down with it. With "ab cd" in line,
            // lastSpace 2 and "e" too wide, "ab" is pushed and line becomes "cde".
            if (n == 1 && ch != " " && lastSpace != std::string::npos) {
                out.push_back(line.substr(0, lastSpace));
                line = line.substr(lastSpace + 1) + ch;
            } else {
                // With a multi-byte character, or no space to break at, the line ends right here.
                // A space that does not fit is dropped, so the next line does not start with it.
                out.push_back(line);
                line = ch == " " ? "" : ch;
            }
            // The part carried over began after the last space, so it holds none.
            lastSpace = std::string::npos;
            continue;
        }
        // Taken before the append, so it is the index of the space itself.
        if (ch == " ") lastSpace = line.size();
        line += ch;
    }
    // The last line is pushed even when empty: empty text gives one line, and text ending in "\n"
    // gives a blank last one.
    out.push_back(line);
    return out;
}

// Splits a line of a text .fnt file into its key=value pairs, skipping the leading tag: "char
// id=65 x=2" gives id "65" and x "2". A repeated key keeps its last value.
std::map<std::string, std::string> fntFields(const std::string& line) {
    std::map<std::string, std::string> m;
    size_t i = line.find(' ');
    while (i != std::string::npos && i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        size_t eq = line.find('=', i);
        if (eq == std::string::npos) break;
        std::string key = line.substr(i, eq - i);
        size_t v = eq + 1, end;
        std::string value;
        // Quoted values may contain spaces, as file names do.
        if (v < line.size() && line[v] == '"') {
            end = line.find('"', v + 1);
            if (end == std::string::npos) end = line.size();
            value = line.substr(v + 1, end - v - 1);
            // Steps over the closing quote. If that is missing, end goes past the line and the
            // loop condition stops the parse.
            ++end;
        } else {
            end = line.find(' ', v);
            if (end == std::string::npos) end = line.size();
            value = line.substr(v, end - v);
        }
        m[key] = value;
        i = end;
    }
    return m;
}

// Returns the cached font or parses the file and loads its page image. Only a complete font is
// cached, so after a failure the next label tries again.
std::shared_ptr<BitmapFont> loadBitmapFont(const std::string& fntFile) {
    FontCache& c = cache();
    const std::string full = FileUtils::getInstance().fullPathForFilename(fntFile);
    auto it = c.bitmapFonts.find(full.empty() ? fntFile : full);
    if (it != c.bitmapFonts.end()) return it->second;
    const std::string data = FileUtils::getInstance().getDataFromFile(fntFile);
    if (data.empty()) {
        logWarnOnce("fnt:" + fntFile, "no bitmap font \"%s\"", fntFile.c_str());
        return nullptr;
    }
    auto font = std::make_shared<BitmapFont>();
    std::string pageFile;
    std::istringstream in(data);
    std::string line;
    while (std::getline(in, line)) {
        // getline leaves the carriage return of a Windows line ending, which could become part of
        // the last value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto f = fntFields(line);
        // An absent or non-numeric field counts as 0.
        auto num = [&f](const char* k) { return std::atoi(f.count(k) ? f[k].c_str() : "0"); };
        // The space in these prefixes matters: without it "char " would also match the "chars
        // count=" line.
        if (line.rfind("common ", 0) == 0) {
            font->lineHeight = num("lineHeight");
            font->base = num("base");
        } else if (line.rfind("page ", 0) == 0) {
            // Only page 0 is used, so every glyph box is taken to lie on that image.
            if (num("id") == 0) pageFile = f["file"];
        } else if (line.rfind("char ", 0) == 0) {
            BitmapFont::Char ch{num("x"),       num("y"),       num("width"),   num("height"),
                                num("xoffset"), num("yoffset"), num("xadvance")};
            // Zero sizes stay, because a space has no picture but does have an advance.
            if (ch.w < 0 || ch.h < 0) continue;
            font->chars[num("id")] = ch;
        }
    }
    if (pageFile.empty() || font->lineHeight <= 0) {
        logWarn("bitmap font \"%s\" rejected: no page or line height", fntFile.c_str());
        return nullptr;
    }
    // The page name is relative to the font file, so that file's directory goes in front.
    const std::string dir = FileUtils::directoryOf(full);
    font->page = Director::getInstance().getTextureCache().addImage(dir + pageFile);
    if (!font->page) {
        logWarn("bitmap font \"%s\" rejected: no page image \"%s\"", fntFile.c_str(),
                pageFile.c_str());
        return nullptr;
    }
    c.bitmapFonts[full] = font;
    return font;
}

}  // namespace

Label::Label(Kind kind) : m_kind(kind) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
}

Label::~Label() = default;

std::unique_ptr<Label> Label::createWithSystemFont(const std::string& text,
                                                   const std::string& fontName, float size,
                                                   Size box, TextHAlign h, TextVAlign v) {
    (void)fontName;  // every system-font label uses the bundled CJK font
    auto l = std::make_unique<Label>(Kind::System);
    l->m_fontSize = size;
    l->m_box = box;
    l->m_hAlign = h;
    l->m_vAlign = v;
    // Comes last because it runs the layout, which reads the fields set above.
    l->setString(text);
    return l;
}

std::unique_ptr<Label> Label::createWithBMFont(const std::string& fnt, const std::string& text) {
    auto l = std::make_unique<Label>(Kind::BitmapFont);
    l->m_fontFile = fnt;
    l->m_bmFont = loadBitmapFont(fnt);
    l->setString(text);
    return l;
}

std::unique_ptr<Label> Label::createWithCharMap(const std::string& image, int cw, int ch,
                                                char first, const std::string& text) {
    auto l = std::make_unique<Label>(Kind::CharMap);
    l->m_fontFile = image;
    l->m_cellW = cw;
    l->m_cellH = ch;
    l->m_firstChar = first;
    Director& d = Director::getInstance();
    // A sheet frame under this name wins over an image file. Such a frame can start anywhere in
    // its texture, so layoutCharMap adds the frame's origin to each cell.
    l->m_mapImage = d.getSpriteFrameCache().getSpriteFrameByName(image);
    if (!l->m_mapImage)
        l->m_mapImage = makeWholeTextureFrame(d.getTextureCache().addImage(image), image);
    if (!l->m_mapImage)
        logWarnOnce("charmap:" + image, "no character map image \"%s\"", image.c_str());
    l->setString(text);
    return l;
}

// Labels already laid out keep their picture; the new file is used from their next layout on.
void Label::setSystemFontFile(const std::string& path) { cache().file = path; }

void Label::purgeFontCaches() { cache().clear(); }

void Label::setString(const std::string& text) {
    // Unchanged text is skipped only after a first layout, so a label created with empty text
    // still gets its size and line count.
    if (text == m_text && m_laidOut) return;
    m_text = text;
    relayout();
}

void Label::setSystemFontSize(float size) {
    m_fontSize = size;
    relayout();
}

void Label::setDimensions(Size box) {
    m_box = box;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlign h) {
    m_hAlign = h;
    relayout();
}

void Label::setVerticalAlignment(TextVAlign v) {
    m_vAlign = v;
    relayout();
}

void Label::setTextColor(Color4B c) { m_textColor = c; }

void Label::relayout() {
    m_laidOut = true;
    switch (m_kind) {
        case Kind::System:
            layoutSystem();
            break;
        case Kind::BitmapFont:
            layoutBitmap();
            break;
        case Kind::CharMap:
            layoutCharMap();
            break;
    }
}

void Label::layoutSystem() {
    // Dropped first, so every early return below leaves the label drawing nothing rather than the
    // old text.
    m_rendered.reset();
    m_lineCount = 0;
    // Rounds to the nearest pixel and never below 1: 17.5 opens size 18, and 0.2 opens size 1.
    TTF_Font* font = systemFont(std::max(1, int(m_fontSize + 0.5f)));
    if (!font) {
        setContentSize(m_box);
        return;
    }
    const std::vector<std::string> lines = wrapLines(font, m_text, int(m_box.width));
    m_lineCount = int(lines.size());
    const int skip = TTF_FontLineSkip(font);
    int widest = 0;
    for (const auto& l : lines) widest = std::max(widest, textWidth(font, l));
    const int textH = skip * int(lines.size());
    // A positive box dimension is used as it is, and zero means fit the text. A 200 by 0 box with
    // 3 lines at a skip of 20 gives 200 by 60.
    const int w = m_box.width > 0 ? int(m_box.width) : widest;
    const int h = m_box.height > 0 ? int(m_box.height) : textH;
    setContentSize(Size(float(w), float(h)));
    // The content size is already set, so empty text without a box still has the height of one
    // line.
    if (w <= 0 || h <= 0 || m_text.empty()) return;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return;
    // Transparent white, not black: blending the white glyphs over black would leave grey in their
    // soft edges.
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
    int y = 0;
    // Text taller than the box gives a negative y, and the blit clips it. For h 40 and textH 60,
    // centring starts at -10 and cuts 10 pixels from the top and from the bottom.
    if (m_vAlign == TextVAlign::Center) y = (h - textH) / 2;
    if (m_vAlign == TextVAlign::Bottom) y = h - textH;
    for (const auto& line : lines) {
        if (!line.empty()) {
            SDL_Surface* s =
                TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
            if (s) {
                int x = 0;
                if (m_hAlign == TextHAlign::Center) x = (w - s->w) / 2;
                if (m_hAlign == TextHAlign::Right) x = w - s->w;
                SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
                SDL_Rect dst{x, y, s->w, s->h};
                SDL_BlitSurface(s, nullptr, out, &dst);
                SDL_FreeSurface(s);
            }
        }
        y += skip;
    }
    // The texture takes over the surface, so it is not freed here.
    m_rendered = std::make_shared<Texture>(out, "");
}

// Places glyphs relative to the top of the first line, then raises them all by the total height,
// known only at the end, so y counts from the label's bottom. With line height 20, yoff 4 and h
// 12, a glyph on the second of two lines gets -20 - 16 = -36, then 4 after adding 40.
void Label::layoutBitmap() {
    m_glyphs.clear();
    m_lineCount = 0;
    if (!m_bmFont) {
        setContentSize(Size());
        return;
    }
    const BitmapFont& f = *m_bmFont;
    float x = 0, widest = 0;
    int lines = 1;
    std::vector<std::pair<size_t, float>> lineStarts;  // glyph index, y of the line's top
    for (size_t i = 0; i < m_text.size();) {
        const size_t n = utf8Len(static_cast<unsigned char>(m_text[i]));
        const int cp = decodeUtf8(m_text, i, n);
        i += n;
        if (cp == '\n') {
            widest = std::max(widest, x);
            x = 0;
            ++lines;
            continue;
        }
        auto it = f.chars.find(cp);
        if (it == f.chars.end()) continue;  // a character the font lacks draws nothing
        const BitmapFont::Char& c = it->second;
        Glyph g;
        // A character without a picture, such as a space, gets a glyph with no frame, which draw()
        // skips.
        if (c.w > 0 && c.h > 0) {
            auto frame = std::make_shared<SpriteFrame>();
            frame->texture = f.page;
            frame->rect = Rect(float(c.x), float(c.y), float(c.w), float(c.h));
            frame->originalSize = Size(float(c.w), float(c.h));
            g.frame = frame;
        }
        // Glyph rows count down from the line's top; our y axis points up.
        g.offset =
            Vec2(x + float(c.xoff), float(-(lines - 1) * f.lineHeight) - float(c.yoff + c.h));
        m_glyphs.push_back(g);
        x += float(c.advance);
    }
    // The last line has no "\n" to close it, so its width is counted here. Widths are sums of
    // advances, not glyph edges.
    widest = std::max(widest, x);
    const float height = float(lines * f.lineHeight);
    for (auto& g : m_glyphs) g.offset.y += height;
    m_lineCount = lines;
    setContentSize(Size(widest, height));
}

void Label::layoutCharMap() {
    m_glyphs.clear();
    m_lineCount = 1;
    if (!m_mapImage || m_cellW <= 0 || m_cellH <= 0) {
        // Without a usable map the label still takes the space its cells would need, with negative
        // cell sizes counted as 0.
        setContentSize(
            Size(float(std::max(0, m_cellW)) * float(m_text.size()), float(std::max(0, m_cellH))));
        return;
    }
    // Whole cells only; a leftover strip at the right or bottom edge is ignored.
    const int cols = int(m_mapImage->rect.size.width) / m_cellW;
    const int rows = int(m_mapImage->rect.size.height) / m_cellH;
    float x = 0;
    // Works on bytes, not UTF-8 characters, so a multi-byte character takes several cells. Reading
    // them as unsigned keeps bytes above 127 from turning negative.
    for (unsigned char ch : m_text) {
        const int idx = int(ch) - int(static_cast<unsigned char>(m_firstChar));
        Glyph g;
        g.offset = Vec2(x, 0);
        if (idx >= 0 && idx < cols * rows) {
            auto frame = std::make_shared<SpriteFrame>();
            frame->texture = m_mapImage->texture;
            // Cells are numbered row by row from the top left. With first character '0', 5 columns
            // and 16 by 20 cells, '7' is index 7: column 2, row 1, so 32 right and 20 down from
            // the frame's origin.
            frame->rect = Rect(m_mapImage->rect.origin.x + float((idx % cols) * m_cellW),
                               m_mapImage->rect.origin.y + float((idx / cols) * m_cellH),
                               float(m_cellW), float(m_cellH));
            frame->originalSize = Size(float(m_cellW), float(m_cellH));
            g.frame = frame;
        }
        // Characters outside the map keep their cell of advance but draw nothing.
        m_glyphs.push_back(g);
        x += float(m_cellW);
    }
    setContentSize(Size(x, float(m_cellH)));
}

void Label::draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) {
    if (m_kind == Kind::System) {
        if (!m_rendered) return;
        // The text was rendered white, so multiplying by the two colours tints it without a new
        // layout. 255 leaves a channel unchanged, and 128 with 128 gives 64.
        const Color3B c(uint8_t(color.r * m_textColor.r / 255),
                        uint8_t(color.g * m_textColor.g / 255),
                        uint8_t(color.b * m_textColor.b / 255));
        const uint8_t o = uint8_t(opacity * m_textColor.a / 255);
        renderer.drawTexture(*m_rendered,
                             Rect(0, 0, float(m_rendered->width()), float(m_rendered->height())),
                             getContentSize(), world, c, o);
        return;
    }
    // The other two kinds take the passed colour and opacity as they are; m_textColor plays no
    // part.
    for (const Glyph& g : m_glyphs) {
        if (!g.frame || !g.frame->texture) continue;
        Affine t;
        t.tx = g.offset.x;
        t.ty = g.offset.y;
        // The offset is applied before the label's own transform, so glyphs turn and scale
        // together with it.
        renderer.drawTexture(*g.frame->texture, g.frame->rect, g.frame->originalSize, world * t,
                             color, opacity);
    }
}

}  // namespace eng
