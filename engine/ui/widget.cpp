/*
 * Turns raw touches into press state and callbacks for widgets, and draws buttons and layout
 * backgrounds. A listener forwards each touch to the virtual onTouch methods, which update
 * m_pressed and m_highlighted and then report through send. m_pressed spans a claimed touch until
 * it ends or is cancelled, while m_highlighted also follows whether the finger is inside. Button
 * picks its picture from these flags. Layout can clip its children, and touches outside a clipping
 * ancestor are refused.
 */
#include "engine/ui/widget.h"

#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/event/event.h"
#include "engine/render/renderer.h"
#include "engine/sprite/sprite.h"
#include "engine/ui/scroll_view.h"

namespace eng {

Widget::Widget() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

Widget::~Widget() = default;

void Widget::setEnabled(bool on) {
    if (m_enabled == on) return;
    m_enabled = on;
    // The flag is already off here, so a handler receiving Canceled sees isEnabled() return false.
    if (!on && m_pressed) cancelTouch();
    onEnabledOrBrightChanged();
}

void Widget::setTouchEnabled(bool on) {
    m_touchEnabled = on;
    // The listener is made once, on the first enabling; later calls only switch it on or off. Its
    // lambdas call virtual methods, so a subclass override receives the touch even when the
    // listener was made in a constructor.
    if (on && !m_listener) {
        auto l = TouchListener::create();
        l->setSwallowTouches(true);
        l->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        l->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        l->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        l->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        // Ownership moves to addEventListener; m_listener is only a plain pointer kept for later
        // switching.
        m_listener = static_cast<TouchListener*>(addEventListener(std::move(l)));
    }
    if (m_listener) m_listener->setEnabled(on);
    if (!on && m_pressed) cancelTouch();
}

void Widget::setBright(bool on) {
    m_bright = on;
    // Unlike setEnabled, this runs the hook even when the value has not changed.
    onEnabledOrBrightChanged();
}

void Widget::setSwallowTouches(bool on) {
    if (!m_listener) setTouchEnabled(m_touchEnabled);
    if (m_listener) m_listener->setSwallowTouches(on);
}

bool Widget::hitTest(Vec2 world) const {
    const Vec2 p = convertToNodeSpace(world);
    const Size s = getContentSize();
    // All four edges count as inside, so a point on the shared edge of two adjoining widgets hits
    // both.
    return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

bool Widget::isAncestorsEnabled() const {
    for (const Node* n = getParent(); n; n = n->getParent()) {
        // Plain nodes are passed over; a single disabled widget anywhere above is enough to refuse
        // the touch.
        auto* w = dynamic_cast<const Widget*>(n);
        if (w && !w->isEnabled()) return false;
    }
    return true;
}

void Widget::send(TouchEventType type) {
    auto self = ref<Widget>();
    if (m_touchCallback) {
        // Calling a copy keeps the running function alive if the handler sets another listener.
        // For Ended, the click callback runs after this one.
        auto cb = m_touchCallback;  // the handler may replace itself
        cb(this, type);
    }
    if (type == TouchEventType::Ended && m_clickCallback && self) {
        auto cb = m_clickCallback;
        cb(this);
    }
}

void Widget::cancelTouch() {
    if (!m_pressed) return;
    // Both flags are cleared before any handler runs, so a handler that disables the widget or
    // calls cancelTouch again meets the check above and Canceled is sent once.
    m_pressed = false;
    m_highlighted = false;
    if (m_listener) Director::getInstance().getEventDispatcher().forgetListener(m_listener);
    onPressStateChanged();
    send(TouchEventType::Canceled);
}

// A touch outside a clipping ancestor (a scroll view's hidden rows) must not press.
static bool insideClippingAncestors(const Node* n, Vec2 world) {
    for (const Node* p = n->getParent(); p; p = p->getParent()) {
        auto* l = dynamic_cast<const Layout*>(p);
        // Checks every clipping ancestor, because a row scrolled out of view still passes its own
        // hitTest. Layouts that do not clip are ignored.
        if (l && l->isClippingEnabled() && !l->hitTest(world)) return false;
    }
    return true;
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    if (!m_enabled || !m_touchEnabled || !isAncestorsEnabled()) return false;
    const Vec2 p = touch->getLocation();
    if (!hitTest(p) || !insideClippingAncestors(this, p)) return false;
    // Both positions start at the same point, so the drag distance is zero until the first move.
    m_touchBegan = m_touchMoved = p;
    // Set before Began is sent, so the handler can already cancel the press. The touch is still
    // claimed then, and later moves and the end stop at their m_pressed checks.
    m_pressed = true;
    m_highlighted = true;
    onPressStateChanged();
    send(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    if (!m_pressed) return;
    m_touchMoved = touch->getLocation();
    const bool inside = hitTest(m_touchMoved);
    // The hook runs only when the finger crosses the edge. The press itself survives leaving, so
    // sliding back in highlights the widget again.
    if (inside != m_highlighted) {
        m_highlighted = inside;
        onPressStateChanged();
    }
    // Offer the drag to the enclosing scroll views, innermost first.
    auto self = ref<Widget>();
    for (Node* p = getParent(); p; p = p->getParent()) {
        auto* sv = dynamic_cast<ScrollView*>(p);
        if (!sv) continue;
        const bool taken = sv->childTouchMoved(this, m_touchBegan, m_touchMoved);
        // A scroll view may cancel this press or cause the widget to go away, so self is tested
        // before the member m_pressed is read. Once the drag is taken, outer scroll views are not
        // asked and Moved is not sent.
        if (!self || !m_pressed || taken) return;
    }
    send(TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    if (!m_pressed) return;
    m_touchEnded = touch->getLocation();
    // Worked out before the flags are cleared below, since it needs the old m_highlighted.
    const bool inside = m_highlighted && hitTest(m_touchEnded);
    m_pressed = false;
    m_highlighted = false;
    onPressStateChanged();
    send(inside ? TouchEventType::Ended : TouchEventType::Canceled);
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    if (!m_pressed) return;
    m_touchEnded = touch->getLocation();
    m_pressed = false;
    m_highlighted = false;
    onPressStateChanged();
    // Canceled is sent wherever the finger is, so a touch cancelled inside the widget never
    // becomes a click.
    send(TouchEventType::Canceled);
}

// --- Button -------------------------------------------------------------------------------

Button::Button() { setTouchEnabled(true); }
Button::~Button() = default;

std::unique_ptr<Button> Button::create(const std::string& normal, const std::string& pressed,
                                       const std::string& disabled, TextureResType type) {
    auto b = std::make_unique<Button>();
    b->loadTextures(normal, pressed, disabled, type);
    return b;
}

SpriteFramePtr Button::load(const std::string& name, TextureResType type) {
    // No name means no picture, without a warning; shownState and isDrawnGrey then choose the
    // fallback look.
    if (name.empty()) return nullptr;
    SpriteFramePtr f;
    if (type == TextureResType::Frame) {
        f = Director::getInstance().getSpriteFrameCache().getSpriteFrameByName(name);
    } else {
        f = makeWholeTextureFrame(Director::getInstance().getTextureCache().addImage(name), name);
    }
    if (!f) logWarnOnce("frame:" + name, "button picture \"%s\" not found", name.c_str());
    return f;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled, TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    m_normal = load(name, type);
    // The normal picture alone sets the button's size, and with it the touch area. Pressed and
    // disabled pictures leave it as it is.
    setContentSize(m_normal ? m_normal->originalSize : Size());
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    m_pressedFrame = load(name, type);
}
void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    m_disabled = load(name, type);
}

int Button::shownState() const {
    // Being disabled or not bright outranks a press. Without a disabled picture this returns 0,
    // and isDrawnGrey makes draw darken the normal one.
    if (!m_enabled || !m_bright) return m_disabled ? 2 : 0;
    if (m_highlighted && m_pressedFrame) return 1;
    return 0;
}

bool Button::isDrawnGrey() const { return (!m_enabled || !m_bright) && !m_disabled; }

void Button::draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) {
    const int state = shownState();
    const SpriteFramePtr& f = state == 2 ? m_disabled : state == 1 ? m_pressedFrame : m_normal;
    if (!f || !f->texture) return;
    const Size cs = getContentSize();
    const Size fs = f->originalSize;
    // Pictures of another size than the normal one are centred on the button.
    Affine t;
    // A 90x36 pressed picture on a 100x40 button is shifted by 5 and 2. The shift is negative for
    // a larger picture, which then sticks out evenly on both sides.
    t.tx = (cs.width - fs.width) / 2;
    t.ty = (cs.height - fs.height) / 2;
    // Halving each channel keeps the tint passed in: white 255 becomes 127, and opacity is
    // untouched.
    if (isDrawnGrey())
        color = Color3B(uint8_t(color.r / 2), uint8_t(color.g / 2), uint8_t(color.b / 2));
    renderer.drawTexture(*f->texture, f->rect, fs, world * t, color, opacity);
}

// --- Layout -------------------------------------------------------------------------------

Layout::Layout() { setAnchorPoint(Vec2(0, 0)); }

std::unique_ptr<Layout> Layout::create(Size size) {
    auto l = std::make_unique<Layout>();
    l->setContentSize(size);
    return l;
}

void Layout::draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B) {
    if (m_background.a == 0) return;
    // The background's alpha is scaled by the node's opacity: 128 at opacity 128 gives 16384 / 255
    // = 64. The inherited colour is not applied.
    renderer.fillRect(getContentSize(), world,
                      Color4B(m_background.r, m_background.g, m_background.b,
                              uint8_t(m_background.a * opacity / 255)));
}

void Layout::visitBegin(Renderer& renderer, const Affine& world) {
    // Remembers whether a clip was pushed in this visit, so visitEnd pops exactly when needed even
    // if setClippingEnabled is called in between.
    m_clipPushed = m_clip;
    if (m_clip)
        renderer.pushClip(
            world.applyRect(Rect(0, 0, getContentSize().width, getContentSize().height)));
}

void Layout::visitEnd(Renderer& renderer) {
    if (m_clipPushed) renderer.popClip();
    m_clipPushed = false;
}

}  // namespace eng
