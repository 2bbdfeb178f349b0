#pragma once
// ProgressTimer (bar type): shows part of a sprite frame. Midpoint (0, y) with change rate
// (1, 0) fills from the left: percentage p shows the left p % of the frame; midpoint (x, 0)
// with rate (0, 1) fills from the bottom.

#include <memory>
#include <string>

#include "engine/scene/node.h"
#include "engine/sprite/sprite_frame.h"

namespace eng {

class ProgressTimer : public Node {
public:
    ProgressTimer();
    // From a frame name (or an image file when no such frame exists).
    static std::unique_ptr<ProgressTimer> create(const std::string& frameOrFile);
    static std::unique_ptr<ProgressTimer> createWithFrame(SpriteFramePtr frame);
    void setMidpoint(Vec2 midpoint) { m_midpoint = midpoint; }
    Vec2 getMidpoint() const { return m_midpoint; }
    void setBarChangeRate(Vec2 rate) { m_rate = rate; }
    Vec2 getBarChangeRate() const { return m_rate; }
    // 0..100 (clamped).
    void setPercentage(float percent);
    float getPercentage() const { return m_percent; }
    // The part of the frame shown now, in frame pixels (top-left origin).
    Rect shownRect() const;
    void draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) override;

private:
    SpriteFramePtr m_frame;
    Vec2 m_midpoint{0, 1};
    Vec2 m_rate{1, 0};
    float m_percent = 0;
};

// Clips its children to the stencil's bounding box (axis-aligned rectangle).
class ClippingNode : public Node {
public:
    ClippingNode();
    ~ClippingNode() override;
    static std::unique_ptr<ClippingNode> create(std::unique_ptr<Node> stencil);
    Node* getStencil() const { return m_stencil.get(); }
    void setAlphaThreshold(float t) { m_alphaThreshold = t; }
    // World rectangle children are clipped to.
    Rect clipRect() const;

protected:
    void visitBegin(Renderer& renderer, const Affine& world) override;
    void visitEnd(Renderer& renderer) override;

private:
    std::unique_ptr<Node> m_stencil;
    float m_alphaThreshold = 1;
};

}  // namespace eng
