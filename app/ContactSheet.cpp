/*
 * Renders reference pages of the game's art as PNG files: one per sprite sheet, one of fonts and
 * character maps, and one of skeletal animations. Each page is measured first, because the
 * offscreen backend is created at the page's exact size, and then built as a scene, drawn and
 * saved. Opening a page destroys the previous director and the skeleton and font caches, so
 * measurements are kept as plain names and numbers and art is loaded again afterwards. Layout
 * counts y downward from the page top, and Page converts it to the engine's upward y. A failed
 * page makes the final code 1 but does not stop the pages after it.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/armature.h"
#include "engine/director/director.h"
#include "engine/resource/file_utils.h"
#include "engine/resource/plist.h"
#include "engine/scene/scene.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_frame.h"
#include "engine/text/label.h"
#include "engine/ui/progress_timer.h"

namespace fs = std::filesystem;

namespace contact {
namespace {

// kHeader is the strip kept for the page title, so layout begins below it. kCaption is the height
// reserved under every picture.
constexpr float kMargin = 16;
constexpr float kHeader = 48;
constexpr float kGap = 14;
constexpr float kCaption = 18;
constexpr float kMinCell = 64;
constexpr float kCaptionCharW = 7.2f;  // advance of a 13-point ASCII caption
constexpr float kTile = 16;            // checker behind each frame, so transparency and bounds show

const eng::Color4B kPage(52, 58, 64, 255);
const eng::Color4B kTileLight(150, 150, 150, 255);
const eng::Color4B kTileDark(112, 112, 112, 255);
const eng::Color4B kCaptionColor(235, 235, 235, 255);

// Character maps the screens draw, with their cells and a sample that uses every cell.
struct CharMapSample {
    const char* image;
    int cellW, cellH;
    char first;
    const char* sample;
};
// The fonts page draws these in this order and takes their number into its height, so a new entry
// needs no other change unless its cells are unusually tall.
const CharMapSample kCharMaps[] = {
    {"img_difen_nub.png", 17, 21, '0', "0123456789:"},
    {"img_difen_nub_hui.png", 17, 21, '0', "0123456789"},
    {"img_time_nub.png", 22, 27, '0', "0123456789:"},
    {"img_grxx_nub01.png", 14, 18, '0', "0123456789:"},
    {"img_beishu_nub.png", 55, 94, '0', ":0123456789"},
    {"img_ddz_jb_number.png", 36, 47, '.', "./0123456789"},
    {"img_jg_text_nb.png", 36, 49, '.', "./0123456789"},
    {"img_ddz_cj_nb01.png", 18, 24, '0', ":0123456789"},
    {"img_grxx_lv_nub.png", 16, 22, '0', "0123456789"},
    {"img_ddz_nb_time.png", 23, 30, '0', "0123456789"},
    {"img_sc_yuan_nub.png", 25, 32, '0', "0123456789 0:1"},
    {"img_sc_zi_nub.png", 21, 29, '0', "0123456789 00:00"},
    {"img_mrdl_nub.png", 13, 15, '1', "1234567"},
    {"img_ddz_cj_nub_01.png", 31, 42, '0', "0123456789"},
    {"img_ddz_cj_nub_02.png", 31, 42, '0', "0123456789"},
    {"img_ddz_cj_nub_03.png", 31, 42, '0', "0123456789"},
};

// "tao3" before "tao10": digit runs compare by value so a sheet reads in rank order.
bool naturalLess(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) &&
            std::isdigit(static_cast<unsigned char>(b[j]))) {
            // For "tao3" and "tao10" the runs are "3" and "10", and the shorter one wins. Nothing
            // is converted to a number, so long runs cannot overflow, but leading zeros count as
            // length: "8" sorts before "07".
            size_t ei = i, ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
            const std::string da = a.substr(i, ei - i), db = b.substr(j, ej - j);
            if (da.size() != db.size()) return da.size() < db.size();
            // Runs of equal length compare as text in the same order as by value.
            if (da != db) return da < db;
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j]) return a[i] < b[j];
        ++i;
        ++j;
    }
    // One name is used up here, and the one with less left comes first: "tao" before "tao3". Equal
    // names give false, as std::sort requires of its comparison.
    return a.size() - i < b.size() - j;
}

std::string stem(const std::string& path) { return fs::path(path).stem().string(); }

// One item on a page: its box (top-left, y down from the page top) and how to fill it.
struct Cell {
    // x and y belong to the picture, not to the whole cell: under a wide caption the cell reaches
    // out equally on both sides of it.
    float x = 0, y = 0, w = 0, h = 0;  // picture area
    // Zero means not worked out yet; Page::caption then derives it from the picture and the
    // caption.
    float cellW = 0;                   // picture or caption, whichever is wider
    std::string caption;
};

// Names are ASCII; shrunk captions lose their underscores, so cells make room instead.
float cellWidth(float pictureW, const std::string& caption) {
    // A 12-character caption needs 86.4 points, so a picture 40 wide still gets a cell of 86.4.
    return std::max({pictureW, kMinCell, kCaptionCharW * caption.size()});
}

// Row-by-row placement of pictures of the given sizes, each with a caption below.
class ShelfLayout {
public:
    explicit ShelfLayout(float pageWidth) : m_width(pageWidth) {}
    // Pictures must be placed in their final order, since each call moves the cursor. In an
    // 86.4-wide cell a picture 40 wide is shifted 23.2 to the right to sit in the middle.
    Cell place(float w, float h, std::string caption) {
        const float cellW = cellWidth(w, caption);
        // A row wraps only when it already holds something, so a cell wider than the page gets a
        // row to itself instead of leaving an empty one behind.
        if (m_x > kMargin && m_x + cellW > m_width - kMargin) newRow();
        Cell c;
        c.x = m_x + (cellW - w) / 2;
        c.y = m_y;
        c.w = w;
        c.h = h;
        c.caption = std::move(caption);
        c.cellW = cellW;
        m_x += cellW + kGap;
        // The tallest picture sets the height of the row, caption included.
        m_rowH = std::max(m_rowH, h + kCaption);
        return c;
    }
    void newRow() {
        // An empty row has no height and does not move y, so repeated calls add no blank space.
        if (m_rowH > 0) m_y += m_rowH + kGap;
        m_x = kMargin;
        m_rowH = 0;
    }
    // Counts the row still being filled, so it can be read after any placement. Rows with pictures
    // 100 and 50 high give 48 + 118 + 14 + 68 + 16 = 264.
    float height() const { return m_y + m_rowH + kMargin; }

private:
    float m_width;
    float m_x = kMargin, m_y = kHeader;
    float m_rowH = 0;
};

// A page being built: the scene, its size, and helpers that take y down from the top.
class Page {
public:
    // The z values stack the page: ground at -10, checker at -5, pictures from 0, text at 5 and
    // origin crosses at 20.
    Page(float w, float h) : m_w(w), m_h(h), m_scene(eng::Scene::create()) {
        auto bg = eng::LayerColor::create(kPage, w, h);
        bg->setAnchorPoint(eng::Vec2(0, 0));
        m_scene->add(std::move(bg), -10);
    }
    // On a page 640 high, 48 below the top becomes 592 in engine coordinates.
    float up(float yDown) const { return m_h - yDown; }
    void checker(const Cell& c) {
        // The last tile of a row or column is cut to what is left, so a width of 40 takes tiles of
        // 16, 16 and 8. The checker therefore ends exactly at the picture's bounds.
        for (float ty = 0; ty < c.h; ty += kTile) {
            for (float tx = 0; tx < c.w; tx += kTile) {
                const bool light =
                    (static_cast<int>(tx / kTile) + static_cast<int>(ty / kTile)) % 2;
                auto tile =
                    eng::LayerColor::create(light ? kTileLight : kTileDark,
                                            std::min(kTile, c.w - tx), std::min(kTile, c.h - ty));
                tile->setAnchorPoint(eng::Vec2(0, 0));
                // With the anchor at (0, 0) the position is the tile's lower left corner, so its
                // height is added before y is flipped.
                tile->setPosition(c.x + tx, up(c.y + ty + std::min(kTile, c.h - ty)));
                m_scene->add(std::move(tile), -5);
            }
        }
    }
    // Text whose top-left is at (x, yDown), shrunk to fit maxWidth when given.
    void text(const std::string& s, float x, float yDown, float size, float maxWidth = 0) {
        auto label = eng::Label::createWithSystemFont(s, "", size);
        label->setTextColor(kCaptionColor);
        label->setAnchorPoint(eng::Vec2(0, 1));
        label->setPosition(x, up(yDown));
        const float w = label->getContentSize().width;
        // Scaling shrinks the height as well, and the anchor at the top left keeps the starting
        // corner in place.
        if (maxWidth > 0 && w > maxWidth) label->setScale(maxWidth / w);
        m_scene->add(std::move(label), 5);
    }
    void caption(const Cell& c) {
        // Subtracting half the surplus width undoes the shift made by ShelfLayout::place, so the
        // caption starts at the cell's left edge. Its size of 13 has to agree with kCaptionCharW.
        const float cellW = c.cellW > 0 ? c.cellW : cellWidth(c.w, c.caption);
        text(c.caption, c.x - (cellW - c.w) / 2, c.y + c.h + 2, 13, cellW);
    }
    // Places a node with its anchor at the centre of the cell.
    template <class T>
    T* centred(std::unique_ptr<T> node, const Cell& c, int z = 0) {
        // The node's own anchor is left alone, so a node comes out centred only if its anchor is
        // its middle. The scene takes ownership, and the returned pointer lasts as long as the
        // node stays in it.
        node->setPosition(c.x + c.w / 2, up(c.y + c.h / 2));
        return m_scene->add(std::move(node), z);
    }
    // A small cross on a point (the origin of an animation node).
    void cross(float x, float yDown) {
        // The first pass lays a bar 11 wide and 1 high, the second one 1 wide and 11 high.
        // Starting 5 before the point puts it in the middle of both.
        for (int i = 0; i < 2; ++i) {
            auto bar =
                eng::LayerColor::create(eng::Color4B(255, 40, 200, 255), i ? 1 : 11, i ? 11 : 1);
            bar->setAnchorPoint(eng::Vec2(0, 0));
            bar->setPosition(x - (i ? 0 : 5), up(yDown) - (i ? 5 : 0));
            m_scene->add(std::move(bar), 20);
        }
    }
    eng::Scene& scene() { return *m_scene; }
    // Afterwards the page has no scene, so nothing more may be added through it. width() and
    // height() still work, and savePage relies on that.
    std::unique_ptr<eng::Scene> take() { return std::move(m_scene); }
    float width() const { return m_w; }
    float height() const { return m_h; }

private:
    float m_w, m_h;
    std::unique_ptr<eng::Scene> m_scene;
};

// Each page gets a fresh director sized to the page, one texture pixel per point.
bool openPage(float w, float h) {
    // References to the old director, its caches or its scenes are dead after this. Callers fetch
    // them again and construct their Page only once this has returned true.
    eng::ArmatureFactory::destroyInstance();
    eng::Label::purgeFontCaches();
    eng::Director::destroyInstance();
    eng::Director& d = eng::Director::getInstance();
    const eng::Status st =
        d.useBackend(eng::BackendKind::Offscreen, static_cast<int>(w), static_cast<int>(h));
    if (!st.isOk()) {
        std::fprintf(stderr, "ddz-game: offscreen page %gx%g: %s\n", w, h, st.message().c_str());
        return false;
    }
    d.setDesignResolution(w, h);
    return true;
}

// Draws the running scene as it stands and writes it as <outDir>/<name>.png.
bool writeShot(const std::string& outDir, const std::string& name, float w, float h) {
    eng::Director& d = eng::Director::getInstance();
    // A step of zero length lets no time pass, so the animation poses stay at the moments they
    // were brought to.
    d.stepFrame(0);
    const std::string path = (fs::path(outDir) / (name + ".png")).string();
    const eng::Status st = d.saveScreenshot(path);
    if (!st.isOk()) {
        std::fprintf(stderr, "ddz-game: %s: %s\n", path.c_str(), st.message().c_str());
        return false;
    }
    std::printf("contact sheet %s (%gx%g)\n", path.c_str(), w, h);
    return true;
}

// Empties the page by handing its scene to the director. The animations page does not come through
// here, because its scene must already be running while the poses are brought to their times.
bool savePage(Page& page, const std::string& outDir, const std::string& name) {
    eng::Director& d = eng::Director::getInstance();
    d.runWithScene(page.take());
    return writeShot(outDir, name, page.width(), page.height());
}

struct FrameBox {
    std::string name;
    float w = 0, h = 0;
};

std::vector<FrameBox> framesOf(const eng::PlistValue& plist) {
    std::vector<FrameBox> out;
    for (const auto& [name, entry] : plist["frames"].asDict()) {
        float x = 0, y = 0, w = 0, h = 0;
        // Entries whose rectangle cannot be parsed are left out of the page and of the frame count
        // in its title. Only the size is kept, as the position inside the texture plays no part in
        // the layout.
        if (!eng::parsePlistRect(entry["frame"].asString(), x, y, w, h)) continue;
        out.push_back({name, w, h});
    }
    std::sort(out.begin(), out.end(),
              [](const FrameBox& a, const FrameBox& b) { return naturalLess(a.name, b.name); });
    return out;
}

bool renderSheet(const std::string& plistPath, const std::string& outDir) {
    // The sheet is read here for its frame sizes and again by the frame cache below. The cache
    // belongs to the director, which openPage replaces, so it can be filled only after the page is
    // open.
    const auto parsed = eng::readPlistFile(plistPath);
    if (!parsed.isOk()) return false;
    const std::vector<FrameBox> frames = framesOf(parsed.value());
    float widest = 0;
    for (const auto& f : frames) widest = std::max(widest, f.w);
    // The page grows beyond the design width when the widest frame and both margins need it.
    const float pageW = std::max(eng::kDesignWidth, widest + 2 * kMargin);
    ShelfLayout layout(pageW);
    std::vector<Cell> cells;
    // cells[i] belongs to frames[i]; the drawing loop depends on the two lists keeping the same
    // order.
    for (const auto& f : frames) cells.push_back(layout.place(f.w, f.h, f.name));
    const float pageH = std::max(eng::kDesignHeight, layout.height());

    if (!openPage(pageW, pageH)) return false;
    eng::SpriteFrameCache& cache = eng::Director::getInstance().getSpriteFrameCache();
    // A failure here only changes the title. The page is still written, and the return value tells
    // whether saving worked.
    const eng::Status added = cache.addSpriteFramesWithFile(plistPath);
    Page page(pageW, pageH);
    char title[160];
    std::snprintf(title, sizeof title, "%s: %zu frames%s", stem(plistPath).c_str(), frames.size(),
                  added.isOk() ? "" : " (sheet failed to load)");
    page.text(title, kMargin, 12, 22);
    for (size_t i = 0; i < frames.size(); ++i) {
        page.checker(cells[i]);
        page.centred(eng::Sprite::createWithSpriteFrameName(frames[i].name), cells[i]);
        page.caption(cells[i]);
    }
    return savePage(page, outDir, stem(plistPath));
}

// Looks directly in the folder of each root, without descending, and ext includes the dot. A root
// lacking the folder yields an error code and no entries instead of an exception. Sorting comes
// first because std::unique drops only neighbouring duplicates, here names found under several
// roots.
std::vector<std::string> filesWithExtension(const std::string& folder, const std::string& ext) {
    std::vector<std::string> out;
    for (const auto& root : eng::FileUtils::getInstance().getResourceRoots()) {
        std::error_code ec;
        const fs::path dir = fs::path(root) / folder;
        for (const auto& e : fs::directory_iterator(dir, ec)) {
            if (e.path().extension() == ext) out.push_back(e.path().filename().string());
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Bitmap fonts at the scales the screens use, the character maps, and system-font text at
// the sizes of the dialogs.
bool renderFonts(const std::string& outDir) {
    // The extra 240 makes up for the column of names, as the samples start at x = 230.
    const float pageW = eng::kDesignWidth + 240;
    const std::vector<std::string> fonts = filesWithExtension("ui", ".fnt");
    // An estimate of the rows below: 70 per bitmap font, 110 per character map and 360 for the
    // system text. A map row really takes its cell height plus 24, so the 94-high map uses 118,
    // which rows such as the 49-high one with 73 make up for. Larger rows or steps below need
    // larger figures here.
    const float pageH = std::max(eng::kDesignHeight,
                                 kHeader + fonts.size() * 70 + std::size(kCharMaps) * 110 + 360);
    if (!openPage(pageW, pageH)) return false;
    Page page(pageW, pageH);
    page.text("fonts and character maps", kMargin, 12, 22);
    float y = kHeader + 8;
    for (const auto& fnt : fonts) {
        page.text(fnt, kMargin, y, 14);
        float x = 230;
        for (float scale : {1.0f, 0.6f}) {
            auto label = eng::Label::createWithBMFont(fnt, "0123456789;-  12;3456");
            label->setAnchorPoint(eng::Vec2(0, 1));
            label->setScale(scale);
            label->setPosition(x, page.up(y));
            // The content size does not include the scale, so the advance multiplies it in.
            x += label->getContentSize().width * scale + 40;
            page.scene().add(std::move(label));
        }
        y += 70;
    }
    for (const auto& m : kCharMaps) {
        page.text(m.image, kMargin, y, 14);
        float x = 230;
        // On a light and on a dark ground: the maps sit on both in the screens.
        for (const eng::Color4B ground :
             {eng::Color4B(238, 226, 200, 255), eng::Color4B(20, 60, 36, 255)}) {
            auto label =
                eng::Label::createWithCharMap(m.image, m.cellW, m.cellH, m.first, m.sample);
            const eng::Size sz = label->getContentSize();
            auto back = eng::LayerColor::create(ground, sz.width + 16, sz.height + 12);
            back->setAnchorPoint(eng::Vec2(0, 0));
            // The ground reaches 8 beyond the label at each side and 6 above and below. A label 21
            // high at y = 100 covers 100 to 121, and its ground 94 to 127.
            back->setPosition(x - 8, page.up(y + sz.height + 6));
            page.scene().add(std::move(back), -1);
            label->setAnchorPoint(eng::Vec2(0, 1));
            label->setPosition(x, page.up(y));
            page.scene().add(std::move(label));
            x += sz.width + 40;
        }
        // Cells lower than 20 still get a row of 44, so that the names in the left column keep
        // their distance.
        y += std::max<float>(m.cellH, 20) + 24;
    }
    for (float size : {15.0f, 20.0f, 28.0f, 42.0f}) {
        char head[32];
        std::snprintf(head, sizeof head, "system %g", size);
        page.text(head, kMargin, y, 14);
        page.text("金币不足，可以到任务里领取救济金 0123456789", 230, y, size);
        y += size + 20;
    }
    return savePage(page, outDir, "fonts");
}

// Every animation of every skeleton posed at a few times; the node origin is marked.
bool renderAnimations(const std::string& outDir) {
    std::vector<std::string> names;
    for (const auto& root : eng::FileUtils::getInstance().getResourceRoots()) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(fs::path(root) / "ani", ec)) {
            // A folder under ani counts as a skeleton only if it holds skeleton.xml; its folder
            // name is then the name used for loading.
            if (e.is_directory() && fs::exists(e.path() / "skeleton.xml"))
                names.push_back(e.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());

    // The data is read once to size the page; openPage below starts the factory afresh.
    struct Pose {
        std::string skeleton, animation;
        float t = 0, scale = 1;
        Cell cell;
    };
    constexpr float kCellSize = 200;
    constexpr int kPoses = 4;
    constexpr int kPerRow = 2;  // animations side by side
    // Two animations of four poses each give 32 + 8 * 214 + 14 = 1758, the last 14 being the extra
    // gap between the two groups.
    const float pageW = kMargin * 2 + kPerRow * kPoses * (kCellSize + kGap) + kGap;
    std::vector<Pose> poses;
    {
        // This page is opened only for measuring and is never saved.
        if (!openPage(eng::kDesignWidth, eng::kDesignHeight)) return false;
        int slot = 0;
        for (const auto& name : names) {
            // A skeleton that does not load is skipped without failing the page.
            if (!eng::ArmatureFactory::getInstance().loadAnimation(name).isOk()) continue;
            const auto data = eng::ArmatureFactory::getInstance().getArmature(name);
            // Starting from 1 keeps the scale below from dividing by zero when a skeleton has no
            // frames.
            float biggest = 1;
            for (const auto& [frameName, frame] : data->frames) {
                (void)frameName;
                biggest = std::max({biggest, frame->rect.size.width, frame->rect.size.height});
            }
            for (const auto& anim : data->animations) {
                // slot counts animations across all skeletons, so slot 5 lands in row 2, column 1.
                const int row = slot / kPerRow, col = slot % kPerRow;
                // A forever loop lasting 1.2 s is shown at 0, 0.3, 0.6 and 0.9; one that ends is
                // shown at 0, 0.4, 0.8 and 1.2, its last moment included.
                for (int k = 0; k < kPoses; ++k) {
                    Pose p;
                    p.skeleton = name;
                    p.animation = anim.name;
                    // A forever loop ends where it starts: show the inner times instead.
                    p.t = anim.duration * k / (anim.loop == 0 ? kPoses : kPoses - 1);
                    // Fits the largest frame into the cell with 20 to spare and does not enlarge
                    // small ones: a frame 360 long gives 0.5.
                    p.scale = std::min(1.0f, (kCellSize - 20) / biggest);
                    p.cell.x = kMargin + (col * kPoses + k) * (kCellSize + kGap) + col * kGap;
                    // Rows are 252 apart, so row 1 starts at 48 + 252 + 20 = 320. The added 20
                    // leaves room above the cell for the animation's name.
                    p.cell.y = kHeader + row * (kCellSize + kCaption + kGap + 20) + 20;
                    p.cell.w = p.cell.h = kCellSize;
                    char cap[96];
                    std::snprintf(cap, sizeof cap, "t=%.2f%s", p.t, p.scale < 1 ? " (scaled)" : "");
                    p.cell.caption = cap;
                    // Each animation adds its kPoses entries in one run. The row count and the
                    // titles below step through the list on that assumption.
                    poses.push_back(p);
                }
                ++slot;
            }
        }
    }
    // Five animations make 20 poses, and (5 + 1) / 2 rounds up to 3 rows.
    const int rows = (static_cast<int>(poses.size()) / kPoses + kPerRow - 1) / kPerRow;
    const float pageH =
        std::max(eng::kDesignHeight, kHeader + rows * (kCellSize + kCaption + kGap + 20) + kMargin);
    if (!openPage(pageW, pageH)) return false;
    // Opening the page dropped the skeletons read for measuring. Results are ignored because a
    // skeleton that failed before has no poses.
    for (const auto& name : names) (void)eng::ArmatureFactory::getInstance().loadAnimation(name);
    Page page(pageW, pageH);
    page.text("skeletal animations (node origin marked)", kMargin, 12, 22);
    for (size_t i = 0; i < poses.size(); i += kPoses) {
        page.text(poses[i].skeleton + " / " + poses[i].animation, poses[i].cell.x,
                  poses[i].cell.y - 20, 15);
    }
    for (const Pose& p : poses) {
        page.checker(p.cell);
        page.caption(p.cell);
        page.cross(p.cell.x + p.cell.w / 2, p.cell.y + p.cell.h / 2);
    }
    eng::Director& d = eng::Director::getInstance();
    // The scene has to be running before the armatures are added, since stepFrame is what moves
    // them on between one start and the next.
    d.runWithScene(page.take());
    eng::Scene* scene = d.getRunningScene();
    // The engine has no seek: start the latest pose first, then let time run down to each
    // earlier pose's start so all reach their times together.
    std::vector<size_t> order(poses.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return poses[a].t > poses[b].t; });
    for (size_t n = 0; n < order.size(); ++n) {
        const Pose& p = poses[order[n]];
        // Each pose is clipped to its cell: animations that cross the table (the plane) or
        // rise into view (the rocket) would otherwise draw over the neighbouring cells.
        auto stencil = eng::Node::create();
        // The stencil's size is what bounds the drawing, so it matches the cell exactly.
        stencil->setContentSize(eng::Size(p.cell.w, p.cell.h));
        auto clip = eng::ClippingNode::create(std::move(stencil));
        clip->setPosition(p.cell.x, pageH - (p.cell.y + p.cell.h));
        eng::ClippingNode* cell = scene->add(std::move(clip), 1);
        auto arm = eng::Armature::create(p.skeleton);
        arm->setScale(p.scale);
        // The armature's position is relative to the clipping node, whose corner is the cell's, so
        // its origin falls under the cross drawn above.
        arm->setPosition(p.cell.w / 2, p.cell.h / 2);
        eng::Armature* placed = cell->add(std::move(arm), 1);
        placed->play(p.animation);
        // For times 0.9, 0.4 and 0 the waits are 0.5, 0.4 and 0: the first pose runs through both
        // waits and reaches 0.9, the second through the last one only. The final pose in the order
        // waits for its own full time.
        float wait = p.t - (n + 1 < order.size() ? poses[order[n + 1]].t : 0);
        while (wait > 1e-6f) {
            // Time moves in steps of at most 1/60 s, so a wait of 0.5 takes about 30. The loop
            // stops at 1e-6 so that a rounding remainder does not cost another step.
            const float step = std::min(wait, 1.0f / 60);
            d.stepFrame(step);
            wait -= step;
        }
    }
    return writeShot(outDir, "animations", pageW, pageH);
}

}  // namespace

// Returns paths relative to the resource roots, sorted and without duplicates, so a sheet found
// under two roots is listed once. A plist counts as a sheet only if it parses and its "frames"
// entry is a dictionary, which leaves out plists of other kinds.
std::vector<std::string> findSheetPlists() {
    std::vector<std::string> out;
    for (const auto& root : eng::FileUtils::getInstance().getResourceRoots()) {
        std::error_code ec;
        // Errors go into ec instead of being thrown. One that occurs while walking ends the search
        // of that root, and the next root is still tried.
        for (auto it = fs::recursive_directory_iterator(root, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file() || it->path().extension() != ".plist") continue;
            const std::string rel = fs::relative(it->path(), root).generic_string();
            const auto parsed = eng::readPlistFile(rel);
            if (parsed.isOk() && parsed.value()["frames"].isDict()) out.push_back(rel);
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

int renderContactSheets(const std::string& outDir) {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    // Textures named by the sheets are looked up the way the game looks them up.
    if (files.getSearchPaths().empty()) files.setSearchPaths({"ui", "ani", "qeui", "raw"});
    eng::FileUtils::createDirectory(outDir);
    bool ok = true;
    const std::vector<std::string> sheets = findSheetPlists();
    // A tree without sheets makes the result 1, but the fonts and animations are still rendered.
    if (sheets.empty()) {
        std::fprintf(stderr, "ddz-game: no sprite sheet in the resource tree\n");
        ok = false;
    }
    // The call stands to the left of && so that it runs even when ok is already false; the other
    // way round, one bad sheet would skip the remaining ones.
    for (const auto& sheet : sheets) ok = renderSheet(sheet, outDir) && ok;
    ok = renderFonts(outDir) && ok;
    ok = renderAnimations(outDir) && ok;
    // Releases the last page's director and caches, so whatever the caller renders next starts
    // with a fresh director.
    eng::ArmatureFactory::destroyInstance();
    eng::Label::purgeFontCaches();
    eng::Director::destroyInstance();
    return ok ? 0 : 1;
}

}  // namespace contact
