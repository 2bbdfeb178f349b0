/*
 * Draws a small set of test assets with SDL and writes them as PNG, plist, font, XML and WAV files
 * below a root directory. writeDemoAssets() prepares the directory and SDL_ttf, then runs the four
 * writers in turn and stops at the first that fails, leaving the files already written in place.
 * The pixel helpers at the top work on plain surfaces. Each image has a text description beside it
 * that repeats its cell positions, so a change to a drawing usually needs the matching change in
 * the description.
 */
#include "app/demo_assets.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/resource/file_utils.h"

namespace ddzdemo {
namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The surface starts fully transparent, so whatever is not painted stays see-through in the PNG.
// The pointer is null when SDL cannot create the surface; unique_ptr does not call its deleter
// then, and callers test for it.
SurfacePtr makeSurface(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    return SurfacePtr(s, &SDL_FreeSurface);
}

// SDL_FillRect stores the colour without blending, alpha included, and clips the rectangle to the
// surface.
void fill(SDL_Surface* s, int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b, Uint8 a = 255) {
    SDL_Rect rc{x, y, w, h};
    SDL_FillRect(s, &rc, SDL_MapRGBA(s->format, r, g, b, a));
}

// A framed box: border colour, then the inner colour.
void box(SDL_Surface* s, int x, int y, int w, int h, SDL_Color border, SDL_Color inner, int t = 3) {
    fill(s, x, y, w, h, border.r, border.g, border.b);
    fill(s, x + t, y + t, w - 2 * t, h - 2 * t, inner.r, inner.g, inner.b);
}

// Tests every pixel of the bounding square against the circle equation, so radius 26 means 53 x 53
// = 2809 tests. The alpha of c is not used; the disc is opaque, as fill() defaults to 255.
void disc(SDL_Surface* s, int cx, int cy, int radius, SDL_Color c) {
    for (int y = -radius; y <= radius; ++y)
        for (int x = -radius; x <= radius; ++x)
            if (x * x + y * y <= radius * radius) fill(s, cx + x, cy + y, 1, 1, c.r, c.g, c.b);
}

bool writeText(const std::string& path, const std::string& text) {
    return eng::FileUtils::getInstance().writeDataToFile(text, path).isOk();
}

// Without a font an 8 x 12 block stands in for the text, whatever the text is. When rendering
// fails nothing is drawn and the caller is not told, so a glyph cell can stay blank while the file
// is still written.
void drawText(SDL_Surface* dst, TTF_Font* font, const char* text, int x, int y, SDL_Color c) {
    if (!font) {
        fill(dst, x + 2, y + 2, 8, 12, c.r, c.g, c.b);
        return;
    }
    SDL_Surface* t = TTF_RenderUTF8_Blended(font, text, c);
    if (!t) return;
    SDL_Rect r{x, y, t->w, t->h};
    SDL_BlitSurface(t, nullptr, dst, &r);
    SDL_FreeSurface(t);
}

// One cell of the sheet in pixels, with y counted down from the top edge. The name becomes the
// frame's key in the plist, by which sprites ask for it.
struct Frame {
    const char* name;
    int x, y, w, h;
};

bool writeSheet(const std::string& ui) {
    // These rectangles and the drawing calls below describe the same layout and must change
    // together. For example, demo_star.png covers x 260 to 308 and y 64 to 112, and its disc at
    // (284, 88) with radius 22 stays inside. The lowest cell ends at 296 + 200 = 496, within the
    // 512 pixel sheet.
    const Frame frames[] = {
        {"demo_btn_normal.png", 0, 0, 160, 60}, {"demo_btn_pressed.png", 160, 0, 160, 60},
        {"demo_btn_grey.png", 320, 0, 160, 60}, {"demo_card.png", 0, 64, 126, 171},
        {"demo_back.png", 130, 64, 126, 171},   {"demo_bar_bg.png", 0, 240, 300, 24},
        {"demo_bar_fill.png", 0, 268, 300, 24}, {"demo_star.png", 260, 64, 48, 48},
        {"demo_panel.png", 0, 296, 300, 200},   {"demo_thumb.png", 310, 64, 36, 36},
    };
    auto s = makeSurface(512, 512);
    if (!s) return false;
    SDL_Surface* p = s.get();
    box(p, 0, 0, 160, 60, {150, 90, 0, 255}, {250, 190, 40, 255});
    box(p, 160, 0, 160, 60, {120, 60, 0, 255}, {200, 130, 20, 255});
    box(p, 320, 0, 160, 60, {90, 90, 90, 255}, {160, 160, 160, 255});
    box(p, 0, 64, 126, 171, {40, 40, 40, 255}, {250, 250, 245, 255}, 2);
    fill(p, 8, 72, 20, 30, 200, 20, 20);       // rank mark top-left
    disc(p, 63, 150, 26, {200, 20, 20, 255});  // suit in the middle
    box(p, 130, 64, 126, 171, {40, 40, 40, 255}, {30, 80, 160, 255}, 2);
    for (int i = 0; i < 8; ++i) fill(p, 140 + i * 14, 80, 6, 140, 60, 120, 200);
    box(p, 0, 240, 300, 24, {40, 40, 40, 255}, {90, 90, 90, 255}, 2);
    fill(p, 0, 268, 300, 24, 60, 200, 80);
    disc(p, 284, 88, 22, {255, 220, 40, 255});
    box(p, 0, 296, 300, 200, {70, 40, 10, 255}, {200, 160, 110, 255}, 5);
    disc(p, 328, 82, 17, {240, 240, 240, 255});
    if (IMG_SavePNG(p, (ui + "demo.png").c_str()) != 0) return false;

    std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
        "version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
    // The cells are neither trimmed nor rotated, so the offset is zero and the source size repeats
    // the cell size: demo_card.png gets the frame {{0,64},{126,171}} and the source size
    // {126,171}.
    for (const Frame& f : frames) {
        char buf[512];
        std::snprintf(buf, sizeof buf,
                      "<key>%s</key>\n<dict><key>frame</key><string>{{%d,%d},{%d,%d}}</string>"
                      "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                      "<key>sourceSize</key><string>{%d,%d}</string></dict>\n",
                      f.name, f.x, f.y, f.w, f.h, f.w, f.h);
        plist += buf;
    }
    plist +=
        "</dict>\n<key>metadata</key>\n<dict><key>format</key><integer>2</integer>"
        "<key>textureFileName</key><string>demo.png</string></dict>\n</dict>\n</plist>\n";
    return writeText(ui + "demo.plist", plist);
}

bool writeFonts(const std::string& ui, TTF_Font* font) {
    // Bitmap font: digits and ";" in 20 × 30 cells, one page.
    const char* glyphs = "0123456789;";
    // n must equal the number of characters in glyphs and the chars count written out in the
    // header text. The page is 11 * 20 = 220 pixels wide.
    const int cw = 20, ch = 30, n = 11;
    auto page = makeSurface(cw * n, ch);
    if (!page) return false;
    std::string fnt = "info face=\"demo\" size=30\ncommon lineHeight=30 base=26 scaleW=" +
                      std::to_string(cw * n) +
                      " scaleH=30 pages=1\npage id=0 file=\"demo_gold.png\"\nchars count=11\n";
    // The id is the character code, so "3" gives id=51 at x=60. The advance of 16 is smaller than
    // the 20 pixel cell, which moves neighbouring digits closer together.
    for (int i = 0; i < n; ++i) {
        char text[2] = {glyphs[i], 0};
        drawText(page.get(), font, text, i * cw + 3, 0, {255, 210, 60, 255});
        char buf[160];
        std::snprintf(
            buf, sizeof buf,
            "char id=%d x=%d y=0 width=%d height=%d xoffset=0 yoffset=0 xadvance=%d page=0\n",
            int(glyphs[i]), i * cw, cw, ch, cw - 4);
        fnt += buf;
    }
    if (IMG_SavePNG(page.get(), (ui + "demo_gold.png").c_str()) != 0) return false;
    if (!writeText(ui + "demo_gold.fnt", fnt)) return false;

    // Character map: "0".."9" and ":" in 17 × 21 cells.
    auto map = makeSurface(17 * 11, 21);
    if (!map) return false;
    // A character map has no description file: a glyph is found by its distance from the first
    // character. The cells must therefore follow the character codes without a gap, and '0' + 10
    // is ':' in ASCII.
    for (int i = 0; i < 11; ++i) {
        fill(map.get(), i * 17, 0, 17, 21, 40, 40, 120, 255);
        char text[2] = {char('0' + i), 0};
        drawText(map.get(), font, text, i * 17 + 3, 0, {255, 255, 255, 255});
    }
    return IMG_SavePNG(map.get(), (ui + "demo_nub.png").c_str()) == 0;
}

bool writeAnimation(const std::string& root) {
    const std::string dir = root + "ani/demo_star/";
    if (!eng::FileUtils::createDirectory(dir)) return false;
    auto tex = makeSurface(128, 64);
    if (!tex) return false;
    // Each disc is centred in its 64 x 64 cell, so the 0.5 anchors in the atlas make the parts
    // turn about their middle.
    disc(tex.get(), 32, 32, 30, {255, 200, 40, 255});
    disc(tex.get(), 96, 32, 14, {255, 80, 80, 255});
    if (IMG_SavePNG(tex.get(), (dir + "texture.png").c_str()) != 0) return false;
    const std::string atlas =
        "<atlas image=\"texture.png\">\n"
        "  <frame name=\"demo_star_body.png\" x=\"0\" y=\"0\" w=\"64\" h=\"64\" ax=\"0.5\" "
        "ay=\"0.5\"/>\n"
        "  <frame name=\"demo_star_dot.png\" x=\"64\" y=\"0\" w=\"64\" h=\"64\" ax=\"0.5\" "
        "ay=\"0.5\"/>\n"
        "</atlas>\n";
    // The frame attributes must match names in the atlas above, and a parent must name a bone of
    // the same animation. The last key of each bone falls on the animation's duration.
    const std::string skeleton =
        "<skeleton name=\"demo_star\" version=\"1\">\n"
        "  <animation name=\"play\" duration=\"1.2\" loop=\"0\">\n"
        "    <bone name=\"body\" frame=\"demo_star_body.png\" parent=\"\" z=\"0\">\n"
        "      <key t=\"0.0\" x=\"0\" y=\"0\" sx=\"1\" sy=\"1\" rot=\"0\" alpha=\"255\"/>\n"
        "      <key t=\"0.6\" x=\"0\" y=\"20\" sx=\"1.3\" sy=\"1.3\" rot=\"45\" alpha=\"200\"/>\n"
        "      <key t=\"1.2\" x=\"0\" y=\"0\" sx=\"1\" sy=\"1\" rot=\"90\" alpha=\"255\"/>\n"
        "    </bone>\n"
        "    <bone name=\"dot\" frame=\"demo_star_dot.png\" parent=\"body\" z=\"1\">\n"
        "      <key t=\"0.0\" x=\"30\" y=\"0\"/>\n"
        "      <key t=\"1.2\" x=\"-30\" y=\"0\"/>\n"
        "    </bone>\n"
        "  </animation>\n"
        "  <animation name=\"once\" duration=\"0.5\" loop=\"1\">\n"
        "    <bone name=\"body\" frame=\"demo_star_body.png\" parent=\"\" z=\"0\">\n"
        "      <key t=\"0.0\" x=\"0\" y=\"0\" alpha=\"255\"/>\n"
        "      <key t=\"0.5\" x=\"100\" y=\"0\" alpha=\"0\"/>\n"
        "    </bone>\n"
        "  </animation>\n"
        "</skeleton>\n";
    return writeText(dir + "texture.xml", atlas) && writeText(dir + "skeleton.xml", skeleton);
}

// A 0.1 s 660 Hz beep as 16-bit mono WAV.
bool writeSound(const std::string& root) {
    const std::string dir = root + "sound/";
    if (!eng::FileUtils::createDirectory(dir)) return false;
    // A tenth of a second at 22050 samples per second is 2205 samples, or 4410 bytes of data.
    const int rate = 22050, n = rate / 10;
    std::string wav;
    // WAV numbers are little-endian; shifting the bytes out one by one gives that order on any
    // host.
    auto u32 = [&wav](uint32_t v) {
        for (int i = 0; i < 4; ++i) wav.push_back(char((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&wav](uint16_t v) {
        wav.push_back(char(v & 0xff));
        wav.push_back(char(v >> 8));
    };
    wav += "RIFF";
    // The RIFF size leaves out its own 8 byte chunk header: 36 header bytes that follow plus 4410
    // data bytes make 4446.
    u32(uint32_t(36 + n * 2));
    wav += "WAVEfmt ";
    u32(16);
    // The format fields in order: PCM, one channel, samples per second, bytes per second (22050 *
    // 2 = 44100), bytes per sample frame, bits per sample.
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wav += "data";
    u32(uint32_t(n * 2));
    for (int i = 0; i < n; ++i) {
        // The volume falls evenly from full to almost zero, so the beep does not end in an audible
        // jump.
        const double env = 1.0 - double(i) / n;
        // The value goes through int16_t first because converting a negative double straight to an
        // unsigned type is undefined. The peak of 8000 is well within the 16 bit range.
        u16(uint16_t(int16_t(8000 * env * std::sin(2 * M_PI * 660 * i / rate))));
    }
    return writeText(dir + "demo_click.wav", wav);
}

}  // namespace

bool writeDemoAssets(const std::string& rootIn, const std::string& fontPath) {
    std::string root = rootIn;
    if (root.empty() || root.back() != '/') root += '/';
    const std::string ui = root + "ui/";
    if (!eng::FileUtils::createDirectory(ui)) return false;
    // SDL_ttf may already be in use by the caller, so it is started and shut down here only if it
    // was not running.
    const bool ttfWasUp = TTF_WasInit() != 0;
    if (!ttfWasUp && TTF_Init() != 0) return false;
    // A font that cannot be opened is not an error; the null pointer makes drawText() paint
    // blocks.
    TTF_Font* font = fontPath.empty() ? nullptr : TTF_OpenFont(fontPath.c_str(), 24);
    const bool ok =
        writeSheet(ui) && writeFonts(ui, font) && writeAnimation(root) && writeSound(root);
    // The font has to be closed before TTF_Quit(), while the library is still up.
    if (font) TTF_CloseFont(font);
    if (!ttfWasUp) TTF_Quit();
    return ok;
}

}  // namespace ddzdemo
