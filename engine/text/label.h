#pragma once
// Label: text drawn from a TrueType font (system font), a BMFont text-format .fnt, or a
// character map (an image cut into equal cells). The content size is right as soon as the
// text is set. Missing fonts or images draw nothing and log once; characters a bitmap font
// or a character map lacks draw nothing (a character map keeps one cell of advance).

#include <map>
#include <memory>
#include <string>

#include "engine/scene/node.h"
#include "engine/sprite/sprite_frame.h"

namespace eng {

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

struct BitmapFont;

class Label : public Node {
public:
    enum class Kind { System, BitmapFont, CharMap };
    explicit Label(Kind kind);
    ~Label() override;

    // TrueType text; fontName is ignored (the bundled CJK font is used). A box of (0, 0)
    // means one line per "\n"; a box with a width wraps inside it (CJK between any two
    // characters, other text at spaces when it can).
    static std::unique_ptr<Label> createWithSystemFont(const std::string& text,
                                                       const std::string& fontName, float size,
                                                       Size box = Size(),
                                                       TextHAlign h = TextHAlign::Left,
                                                       TextVAlign v = TextVAlign::Top);
    // Text-format .fnt with one page image (resolved next to the .fnt file).
    static std::unique_ptr<Label> createWithBMFont(const std::string& fntFile,
                                                   const std::string& text);
    // Character map: image given as a frame name (looked up first) or a file name; cell c
    // draws character firstChar + c.
    static std::unique_ptr<Label> createWithCharMap(const std::string& image, int cellWidth,
                                                    int cellHeight, char firstChar,
                                                    const std::string& text = "");

    // Sets the TrueType file used for every system-font label (default: the resource
    // "fonts/wqy-microhei.ttc" through FileUtils).
    static void setSystemFontFile(const std::string& path);
    // Releases cached fonts and font pages (shutdown, tests).
    static void purgeFontCaches();

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return m_fontSize; }
    void setDimensions(Size box);
    Size getDimensions() const { return m_box; }
    void setHorizontalAlignment(TextHAlign h);
    void setVerticalAlignment(TextVAlign v);
    // Text colour of system-font labels (multiplied with the node colour).
    void setTextColor(Color4B color);
    Kind kind() const { return m_kind; }
    // Line break positions are recomputed with the text; number of drawn lines.
    int getLineCount() const { return m_lineCount; }

    void draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) override;

private:
    void relayout();
    void layoutSystem();
    void layoutBitmap();
    void layoutCharMap();

    struct Glyph {
        SpriteFramePtr frame;  // null: advance only
        Vec2 offset;           // bottom-left of the glyph in local space
    };

    Kind m_kind;
    std::string m_text;
    float m_fontSize = 12;
    Size m_box;
    TextHAlign m_hAlign = TextHAlign::Left;
    TextVAlign m_vAlign = TextVAlign::Top;
    Color4B m_textColor{255, 255, 255, 255};
    int m_lineCount = 0;
    bool m_laidOut = false;

    // system font: one rendered texture
    TexturePtr m_rendered;
    // bitmap font and character map: one frame per glyph
    std::vector<Glyph> m_glyphs;
    std::shared_ptr<BitmapFont> m_bmFont;
    std::string m_fontFile;
    SpriteFramePtr m_mapImage;
    int m_cellW = 0, m_cellH = 0;
    char m_firstChar = '0';
};

}  // namespace eng
