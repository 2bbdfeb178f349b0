/*
 * Draws a cut-out part of a sprite frame as a progress bar, and clips child nodes to a rectangle
 * taken from a stencil node. For the bar, shownRect turns percentage, midpoint and change rate
 * into a rectangle, and draw maps it to texture and node space. For clipping, visitBegin and
 * visitEnd bracket the visit of the children with one push and one pop on the renderer.
 */
#include "engine/ui/progress_timer.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/render/renderer.h"

namespace eng {

ProgressTimer::ProgressTimer() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

std::unique_ptr<ProgressTimer> ProgressTimer::create(const std::string& frameOrFile) {
    Director& d = Director::getInstance();
    SpriteFramePtr f = d.getSpriteFrameCache().getSpriteFrameByName(frameOrFile);
    // The name is tried as a cached frame first, then as an image file. If neither gives a frame,
    // the timer is still returned and draws nothing.
    if (!f) f = makeWholeTextureFrame(d.getTextureCache().addImage(frameOrFile), frameOrFile);
    if (!f)
        logWarnOnce("frame:" + frameOrFile, "progress bar picture \"%s\" not found",
                    frameOrFile.c_str());
    return createWithFrame(std::move(f));
}

std::unique_ptr<ProgressTimer> ProgressTimer::createWithFrame(SpriteFramePtr frame) {
    auto p = std::make_unique<ProgressTimer>();
    p->m_frame = std::move(frame);
    if (p->m_frame) p->setContentSize(p->m_frame->originalSize);
    return p;
}

void ProgressTimer::setPercentage(float percent) { m_percent = std::clamp(percent, 0.f, 100.f); }

// A rate of 0 keeps that axis at full size; the midpoint says where the missing part is taken
// from. A 200 x 20 bar at 25 % with midpoint (0, 1) and rate (1, 0) gives w = 200 * (1 - 0.75) =
// 50, h = 20 and origin (0, 0). With midpoint x 0.5, x0 is 75 and the bar grows from its centre.
Rect ProgressTimer::shownRect() const {
    const Size s = getContentSize();
    const float p = m_percent / 100.f;
    const float w = s.width * (1 - m_rate.x * (1 - p));
    const float h = s.height * (1 - m_rate.y * (1 - p));
    const float x0 = m_midpoint.x * (s.width - w);
    const float yBottom = m_midpoint.y * (s.height - h);
    // Midpoint y counts from the bottom, the result from the top, hence the flip.
    return Rect(x0, s.height - yBottom - h, w, h);
}

void ProgressTimer::draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) {
    if (!m_frame || !m_frame->texture || m_percent <= 0) return;
    const Rect r = shownRect();
    if (r.size.width <= 0 || r.size.height <= 0) return;
    const Size s = getContentSize();
    Affine t;
    t.tx = r.origin.x;
    // Flip back to the node's bottom-left origin, so the part lands where it lies in the full
    // picture.
    t.ty = s.height - r.origin.y - r.size.height;
    Rect src(m_frame->rect.origin.x + r.origin.x, m_frame->rect.origin.y + r.origin.y, r.size.width,
             r.size.height);
    renderer.drawTexture(*m_frame->texture, src, r.size, world * t, color, opacity);
}

// --- ClippingNode -------------------------------------------------------------------------

ClippingNode::ClippingNode() = default;
ClippingNode::~ClippingNode() = default;

std::unique_ptr<ClippingNode> ClippingNode::create(std::unique_ptr<Node> stencil) {
    auto c = std::make_unique<ClippingNode>();
    // The stencil is owned here but is not a child, so its transform has to be combined with this
    // node's by hand.
    c->m_stencil = std::move(stencil);
    return c;
}

Rect ClippingNode::clipRect() const {
    if (!m_stencil) return Rect();
    const Size s = m_stencil->getContentSize();
    return (nodeToWorldTransform() * m_stencil->nodeToParentTransform())
        .applyRect(Rect(0, 0, s.width, s.height));
}

// Pushes a rectangle even without a stencil (an empty one), because visitEnd pops unconditionally.
void ClippingNode::visitBegin(Renderer& renderer, const Affine& world) {
    Rect r;
    if (m_stencil) {
        const Size s = m_stencil->getContentSize();
        r = (world * m_stencil->nodeToParentTransform()).applyRect(Rect(0, 0, s.width, s.height));
    }
    renderer.pushClip(r);
}

void ClippingNode::visitEnd(Renderer& renderer) { renderer.popClip(); }

}  // namespace eng
