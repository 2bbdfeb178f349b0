#pragma once
// Sprite: draws a sprite frame (or a whole texture) centred on its position by default.
// An unknown frame name gives an empty sprite (nothing drawn, one log line per name).

#include <memory>
#include <string>

#include "engine/scene/node.h"
#include "engine/sprite/sprite_frame.h"

namespace eng {

class Sprite : public Node {
public:
    Sprite();
    // Empty sprite (no picture, size 0), to be given a frame later.
    static std::unique_ptr<Sprite> create();
    // From an image file resolved through FileUtils.
    static std::unique_ptr<Sprite> create(const std::string& fileName);
    // From a frame of the frame cache.
    static std::unique_ptr<Sprite> createWithSpriteFrameName(const std::string& frameName);
    static std::unique_ptr<Sprite> createWithSpriteFrame(SpriteFramePtr frame);
    static std::unique_ptr<Sprite> createWithTexture(TexturePtr texture);

    // Changes the picture in place; the content size follows the new frame.
    void setSpriteFrame(const std::string& frameName);
    void setSpriteFrame(SpriteFramePtr frame);
    void setTexture(const std::string& fileName);
    void setTexture(TexturePtr texture);
    const SpriteFramePtr& getSpriteFrame() const { return m_frame; }
    // Whether a picture is set.
    bool hasPicture() const { return m_frame != nullptr; }
    // Draw only part of the frame: rect in frame pixels, origin top-left.
    void setTextureRect(const Rect& rectInFrame);
    void setFlippedX(bool flipped) { m_flipX = flipped; }
    bool isFlippedX() const { return m_flipX; }
    void setFlippedY(bool flipped) { m_flipY = flipped; }
    bool isFlippedY() const { return m_flipY; }

    void draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) override;

private:
    SpriteFramePtr m_frame;
    Rect m_subRect;  // within the frame
    bool m_flipX = false, m_flipY = false;
};

}  // namespace eng
