/*
 * Implements a draggable percent control on top of Widget. A touch position is turned into a whole
 * percent of the content width by percentAt, stored through setPercent, and reported to the
 * callback. draw then derives the fill's width and the thumb's place from that stored percent. The
 * bar picture sets the content size on which touch and drawing both depend, so load it before
 * relying on either.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/event/event.h"
#include "engine/render/renderer.h"

namespace eng {

Slider::Slider() { setTouchEnabled(true); }
Slider::~Slider() = default;

std::unique_ptr<Slider> Slider::create() { return std::make_unique<Slider>(); }

// An empty name gives null without a warning, so optional pictures can be left out. draw tests
// each frame before using it.
SpriteFramePtr Slider::load(const std::string& name, TextureResType type) {
    if (name.empty()) return nullptr;
    SpriteFramePtr f;
    if (type == TextureResType::Frame) {
        f = Director::getInstance().getSpriteFrameCache().getSpriteFrameByName(name);
    } else {
        f = makeWholeTextureFrame(Director::getInstance().getTextureCache().addImage(name), name);
    }
    if (!f) logWarnOnce("frame:" + name, "slider picture \"%s\" not found", name.c_str());
    return f;
}

void Slider::loadBarTexture(const std::string& name, TextureResType type) {
    m_bar = load(name, type);
    // Only the bar sets the size; the fill and the thumb are placed relative to it and never
    // change it.
    setContentSize(m_bar ? m_bar->originalSize : Size());
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                                  const std::string& disabled, TextureResType type) {
    m_ball = load(normal, type);
    m_ballPressed = load(pressed, type);
    m_ballDisabled = load(disabled, type);
}

void Slider::loadProgressBarTexture(const std::string& name, TextureResType type) {
    m_fill = load(name, type);
}

// Changing the percent from code does not run the callback; only the touch handlers do.
void Slider::setPercent(int percent) { m_percent = std::clamp(percent, 0, 100); }

int Slider::percentAt(Vec2 world) const {
    const Vec2 p = convertToNodeSpace(world);
    const float w = getContentSize().width;
    if (w <= 0) return 0;
    // On a track 400 wide, x = 103 gives 25.75 and rounds to 26. A touch on the thumb's overhang,
    // left of 0 or beyond the width, is clamped to 0 or 100.
    return std::clamp(int(std::lround(p.x / w * 100)), 0, 100);
}

bool Slider::hitTest(Vec2 world) const {
    // The thumb may stick out of the track: accept its height too.
    const Vec2 p = convertToNodeSpace(world);
    const Size s = getContentSize();
    const float ballH = m_ball ? m_ball->originalSize.height : 0;
    // With a track 200x20 and a thumb 40x50, extra is 15 and ballW is 20, so x from -20 to 220 and
    // y from -15 to 35 are accepted. The max keeps a thumb lower than the track from shrinking the
    // area.
    const float extra = std::max(0.f, (ballH - s.height) / 2);
    const float ballW = m_ball ? m_ball->originalSize.width / 2 : 0;
    return p.x >= -ballW && p.x <= s.width + ballW && p.y >= -extra && p.y <= s.height + extra;
}

bool Slider::onTouchBegan(Touch* touch, Event* event) {
    // The base decides whether the touch is taken and sends Began before the percent changes, so a
    // Began handler still reads the old percent while the slider callback reads the new one.
    if (!Widget::onTouchBegan(touch, event)) return false;
    setPercent(percentAt(touch->getLocation()));
    if (m_callback) m_callback(this, SliderEventType::SlideBallDown);
    if (m_callback) m_callback(this, SliderEventType::PercentChanged);
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event* event) {
    if (!m_pressed) return;
    m_touchMoved = touch->getLocation();
    setPercent(percentAt(m_touchMoved));
    if (m_callback) m_callback(this, SliderEventType::PercentChanged);
    (void)event;
    // Sends Moved directly instead of calling Widget::onTouchMoved, so enclosing scroll views are
    // not offered the drag and leaving the track does not drop the highlight.
    send(TouchEventType::Moved);
}

void Slider::onTouchEnded(Touch* touch, Event* event) {
    // Released anywhere counts as the end of a slide.
    m_highlighted = true;
    Widget::onTouchEnded(touch, event);
    if (m_callback) m_callback(this, SliderEventType::SlideBallUp);
}

void Slider::onTouchCancelled(Touch* touch, Event* event) {
    Widget::onTouchCancelled(touch, event);
    if (m_callback) m_callback(this, SliderEventType::SlideBallCancel);
}

void Slider::draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) {
    const Size cs = getContentSize();
    if (m_bar && m_bar->texture)
        renderer.drawTexture(*m_bar->texture, m_bar->rect, cs, world, color, opacity);
    if (m_fill && m_fill->texture && m_percent > 0) {
        const Size fs = m_fill->originalSize;
        // The fill is cropped, not squeezed: source and target get the same reduced width. A fill
        // 200 wide at 25 percent shows its left 50.
        const float w = fs.width * float(m_percent) / 100.f;
        Rect src(m_fill->rect.origin.x, m_fill->rect.origin.y, w, m_fill->rect.size.height);
        Affine t;
        // Centred by the full width, not by w, so the left edge stays put as the percent changes.
        t.tx = (cs.width - fs.width) / 2;
        t.ty = (cs.height - fs.height) / 2;
        renderer.drawTexture(*m_fill->texture, src, Size(w, fs.height), world * t, color, opacity);
    }
    // The disabled picture wins over the pressed one, and a state without its own picture falls
    // back to the normal thumb.
    const SpriteFramePtr& ball = (!m_enabled && m_ballDisabled) ? m_ballDisabled
                                 : (m_pressed && m_ballPressed) ? m_ballPressed
                                                                : m_ball;
    if (ball && ball->texture) {
        const Size bs = ball->originalSize;
        Affine t;
        // The thumb's centre sits on the percent point. On a track 200 wide, a thumb 30 wide
        // starts at -15 for 0 and at 185 for 100, the overhang that hitTest allows for.
        t.tx = cs.width * float(m_percent) / 100.f - bs.width / 2;
        t.ty = (cs.height - bs.height) / 2;
        renderer.drawTexture(*ball->texture, ball->rect, bs, world * t, color, opacity);
    }
}

}  // namespace eng
