/*
 * Shows a frame, or part of one, as a node. Every way of setting a picture ends in
 * setSpriteFrame(SpriteFramePtr), which swaps the frame, resets the sub-rectangle to the whole
 * frame and updates the content size. A call to setTextureRect() must therefore come after the
 * picture is set, or it is lost.
 */
#include "engine/sprite/sprite.h"

#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/render/renderer.h"

namespace eng {

Sprite::Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

std::unique_ptr<Sprite> Sprite::create() { return std::make_unique<Sprite>(); }

std::unique_ptr<Sprite> Sprite::create(const std::string& fileName) {
    auto s = create();
    s->setTexture(fileName);
    return s;
}

std::unique_ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& frameName) {
    auto s = create();
    s->setSpriteFrame(frameName);
    return s;
}

std::unique_ptr<Sprite> Sprite::createWithSpriteFrame(SpriteFramePtr frame) {
    auto s = create();
    s->setSpriteFrame(std::move(frame));
    return s;
}

std::unique_ptr<Sprite> Sprite::createWithTexture(TexturePtr texture) {
    auto s = create();
    s->setTexture(std::move(texture));
    return s;
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFramePtr f;
    // An empty name skips the lookup and, like an unknown one, clears the sprite.
    if (!frameName.empty())
        f = Director::getInstance().getSpriteFrameCache().getSpriteFrameByName(frameName);
    if (!f) logWarnOnce("frame:" + frameName, "no sprite frame \"%s\"", frameName.c_str());
    setSpriteFrame(std::move(f));
}

void Sprite::setSpriteFrame(SpriteFramePtr frame) {
    m_frame = std::move(frame);
    if (m_frame) {
        // The sub-rectangle takes the frame's size in the texture, while the content size takes
        // its original size; the two may differ.
        m_subRect = Rect(0, 0, m_frame->rect.size.width, m_frame->rect.size.height);
        setContentSize(m_frame->originalSize);
    } else {
        m_subRect = Rect();
        setContentSize(Size());
    }
}

void Sprite::setTexture(const std::string& fileName) {
    TexturePtr t;
    if (!fileName.empty()) t = Director::getInstance().getTextureCache().addImage(fileName);
    setTexture(std::move(t));
}

void Sprite::setTexture(TexturePtr texture) {
    setSpriteFrame(makeWholeTextureFrame(std::move(texture)));  // null clears the frame
}

void Sprite::setTextureRect(const Rect& rectInFrame) {
    m_subRect = rectInFrame;
    // Resizing the node also moves the picture's corners around the anchor.
    setContentSize(rectInFrame.size);
}

void Sprite::draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) {
    if (!m_frame || !m_frame->texture) return;
    // Shifts the sub-rectangle from frame to texture coordinates: a frame at (100, 40) with a
    // sub-rectangle at (8, 4) reads from (108, 44).
    Rect src(m_frame->rect.origin.x + m_subRect.origin.x,
             m_frame->rect.origin.y + m_subRect.origin.y, m_subRect.size.width,
             m_subRect.size.height);
    renderer.drawTexture(*m_frame->texture, src, getContentSize(), world, color, opacity, m_flipX,
                         m_flipY);
}

}  // namespace eng
