/*
 * Lays out named images on one texture, writes it as a PNG with a plist telling where each image
 * sits, and draws a labelled page for people to look at. Writing a sheet begins with the packing,
 * which stores x and y in the frames themselves; the pixel copy and the plist both read them
 * afterwards, so nothing may move a frame in between. The contact sheet works out its own
 * positions and leaves the frames as they are.
 */
#include "sheet.h"

#include <algorithm>
#include <fstream>

namespace assetgen {

namespace {
constexpr int kPad = 2;  // transparent gap so filtering never bleeds between frames
}

// Works byte by byte and doesn't recognise entities already present, so "&lt;" becomes "&amp;lt;":
// escape a text once only. The four bytes replaced are ASCII, so multi-byte UTF-8 characters pass
// through whole.
std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

bool packSheet(std::vector<Frame>& frames, int& width, int& height) {
    // Sorting pointers leaves the caller's vector in its own order while x and y still land in its
    // frames.
    std::vector<Frame*> order;
    long area = 0;
    int widest = 0;
    for (auto& f : frames) {
        order.push_back(&f);
        // The gap is counted on the right and bottom of each frame only; the sheet's top and left
        // edges get none.
        area += long(f.image.width() + kPad) * (f.image.height() + kPad);
        widest = std::max(widest, f.image.width() + kPad);
    }
    std::sort(order.begin(), order.end(), [](const Frame* a, const Frame* b) {
        if (a->image.height() != b->image.height()) return a->image.height() > b->image.height();
        return a->name < b->name;
    });
    // Try power-of-two widths from the smallest plausible one; keep the first that fits.
    for (int w = 64; w <= kMaxSheetSide; w *= 2) {
        // Cheap rejection before laying anything out. The area test is loose on purpose of speed
        // alone; whether the frames really fit is decided by the height reached below.
        if (w < widest || long(w) * w * 4 < area) continue;
        int x = 0, y = 0, shelf = 0;
        for (Frame* f : order) {
            // A frame that would cross the right edge opens a new shelf below the tallest one so
            // far. At width 64, frames of 40x30 and 30x20 need 42 + 32 = 74, so the second goes to
            // (0, 32) and the height becomes 32 + 22 = 54.
            if (x + f->image.width() + kPad > w) y += shelf, x = 0, shelf = 0;
            f->x = x, f->y = y;
            x += f->image.width() + kPad;
            shelf = std::max(shelf, f->image.height() + kPad);
        }
        int h = y + shelf;
        // The sheet may be at most twice as tall as wide; otherwise the next width is tried and
        // overwrites each x and y. The height is not rounded up to a power of two.
        if (h <= kMaxSheetSide && h <= w * 2) {
            width = w, height = h;
            return true;
        }
    }
    return false;
}

bool writeSheet(const std::string& dir, const std::string& name, std::vector<Frame>& frames,
                std::string& error) {
    int w = 0, h = 0;
    if (!packSheet(frames, w, h)) {
        error = "sheet " + name + " does not fit in " + std::to_string(kMaxSheetSide) + " squared";
        return false;
    }
    Canvas page(w, h);
    for (auto& f : frames)
        for (int y = 0; y < f.image.height(); ++y)
            for (int x = 0; x < f.image.width(); ++x) page.set(f.x + x, f.y + y, f.image.at(x, y));
    if (!page.savePng(dir + "/" + name + ".png")) {
        error = "cannot write " + dir + "/" + name + ".png";
        return false;
    }
    std::vector<const Frame*> sorted;
    for (auto& f : frames) sorted.push_back(&f);
    // The plist lists frames by name, independent of both the input order and the packing order.
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->name < b->name; });
    std::ofstream out(dir + "/" + name + ".plist");
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (const Frame* f : sorted) {
        std::string size =
            "{" + std::to_string(f->image.width()) + "," + std::to_string(f->image.height()) + "}";
        out << "        <key>" << xmlEscape(f->name) << "</key>\n        <dict>\n"
            << "            <key>frame</key>\n            <string>{{" << f->x << "," << f->y << "},"
            << size << "}</string>\n"
            << "            <key>offset</key>\n            <string>{0,0}</string>\n"
            << "            <key>rotated</key>\n            <false/>\n"
            << "            <key>sourceColorRect</key>\n            <string>{{0,0}," << size
            << "}</string>\n"
            << "            <key>sourceSize</key>\n            <string>" << size << "</string>\n"
            << "        </dict>\n";
    }
    out << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
        << "        <key>format</key>\n        <integer>2</integer>\n"
        << "        <key>realTextureFileName</key>\n        <string>" << name << ".png</string>\n"
        << "        <key>size</key>\n        <string>{" << w << "," << h << "}</string>\n"
        << "        <key>textureFileName</key>\n        <string>" << name << ".png</string>\n"
        << "    </dict>\n</dict>\n</plist>\n";
    // A stream that failed to open stays failed and ignores later output, so this one test also
    // covers the open. The PNG has already been written by then.
    if (!out) {
        error = "cannot write " + dir + "/" + name + ".plist";
        return false;
    }
    return true;
}

bool writeContactSheet(const std::string& path, const std::string& title,
                       const std::vector<Frame>& frames, TextRenderer& text) {
    std::vector<const Frame*> sorted;
    for (auto& f : frames) sorted.push_back(&f);
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->name < b->name; });
    // Big frames are shown at most 480 wide so one page stays readable.
    const int kPage = 1600, kLabel = 16, kGap = 10, kMax = 480;
    // A thumbnail's place and its scaled size on the page. The pointer borrows from the caller's
    // frames.
    struct Cell {
        const Frame* f;
        int x, y, w, h;
    };
    std::vector<Cell> cells;
    int x = kGap, y = 40, shelf = 0;
    for (auto* f : sorted) {
        // The longer side is limited to 480 and small images are never enlarged: 960x240 gets 0.5
        // and becomes 480x120. The lower bound of 1 below keeps very thin images from vanishing.
        float s = std::min(1.0f, float(kMax) / std::max(f->image.width(), f->image.height()));
        int w = std::max(1, int(f->image.width() * s)), h = std::max(1, int(f->image.height() * s));
        // At least 120 pixels are reserved so that the label of a small image has some room.
        int cw = std::max(w, 120);
        if (x + cw + kGap > kPage) y += shelf + kLabel + kGap, x = kGap, shelf = 0;
        cells.push_back({f, x, y, w, h});
        x += cw + kGap, shelf = std::max(shelf, h);
    }
    // The height is known only after the last row is placed, so all cells are laid out before the
    // page exists.
    Canvas page(kPage, y + shelf + kLabel + kGap);
    for (int py = 0; py < page.height(); ++py)
        for (int px = 0; px < page.width(); ++px) {
            uint8_t v = ((px / 8 + py / 8) % 2) ? 150 : 110;
            page.set(px, py, {v, v, uint8_t(v + 10), 255});
        }
    TextStyle head = {};
    head.size = 22, head.top = head.bottom = {255, 255, 255, 255};
    page.draw(text.render(title, head), kGap, 8);
    TextStyle label = {};
    label.size = 11, label.top = label.bottom = {255, 255, 255, 255};
    label.shadow = {0, 0, 0, 255};
    for (auto& c : cells) {
        const Canvas& img = (c.w == c.f->image.width()) ? c.f->image : c.f->image.scaled(c.w, c.h);
        page.draw(img, c.x, c.y);
        page.draw(text.render(c.f->name, label), c.x, c.y + c.h + 1);
    }
    return page.savePng(path);
}

}  // namespace assetgen
