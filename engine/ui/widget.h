#pragma once
// Widgets: Widget (a node with its own touch handling: began/moved/ended/cancelled events,
// enabled, touch-enabled and bright switches), Button (normal/pressed/disabled frames),
// Layout (a sized container). "Ended" is sent only when released inside; otherwise
// "cancelled". Widgets anchor in the middle except Layout (bottom left).

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/node.h"
#include "engine/sprite/sprite_frame.h"

namespace eng {

class Sprite;
struct Touch;
class Event;
class TouchListener;

enum class TextureResType { Local, Frame };
enum class TouchEventType { Began, Moved, Ended, Canceled };

class Widget : public Node {
public:
    using TouchCallback = std::function<void(Widget* sender, TouchEventType type)>;
    Widget();
    ~Widget() override;

    // Called on every touch event of this widget.
    void addTouchEventListener(TouchCallback cb) { m_touchCallback = std::move(cb); }
    // Released-inside only (a shorthand).
    void addClickEventListener(std::function<void(Widget*)> cb) { m_clickCallback = std::move(cb); }
    // false: no touches and the disabled look.
    virtual void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }
    // false: no touches, same look.
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return m_touchEnabled; }
    // false: dimmed.
    virtual void setBright(bool on);
    bool isBright() const { return m_bright; }
    // Whether the finger is down on the widget and inside it.
    bool isHighlighted() const { return m_highlighted; }
    // Swallow claimed touches (default true).
    void setSwallowTouches(bool on);
    // True when a world point lies inside the widget (its content box).
    virtual bool hitTest(Vec2 world) const;
    // Where the current touch began / is now (design points).
    Vec2 getTouchBeganPosition() const { return m_touchBegan; }
    Vec2 getTouchMovePosition() const { return m_touchMoved; }
    Vec2 getTouchEndPosition() const { return m_touchEnded; }
    // Cancels the current press (a scroll view took the drag).
    void cancelTouch();

    // Touch hooks; subclasses override and call the base.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

protected:
    virtual void onPressStateChanged() {}
    virtual void onEnabledOrBrightChanged() {}
    void send(TouchEventType type);
    bool isAncestorsEnabled() const;

    TouchListener* m_listener = nullptr;
    bool m_enabled = true;
    bool m_touchEnabled = false;
    bool m_bright = true;
    bool m_highlighted = false;
    bool m_pressed = false;
    Vec2 m_touchBegan, m_touchMoved, m_touchEnded;
    TouchCallback m_touchCallback;
    std::function<void(Widget*)> m_clickCallback;
};

class Button : public Widget {
public:
    Button();
    ~Button() override;
    // From frame names (Frame) or file names (Local); empty names are allowed.
    static std::unique_ptr<Button> create(const std::string& normal,
                                          const std::string& pressed = "",
                                          const std::string& disabled = "",
                                          TextureResType type = TextureResType::Frame);
    // Reloads the pictures (keeps the scale); content size = the normal picture's.
    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled, TextureResType type = TextureResType::Frame);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::Frame);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::Frame);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::Frame);
    // Which picture is shown now: 0 normal, 1 pressed, 2 disabled.
    int shownState() const;
    // Whether the normal picture is drawn grey (not bright, no disabled picture).
    bool isDrawnGrey() const;

    void draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) override;

protected:
    void onPressStateChanged() override {}

private:
    SpriteFramePtr load(const std::string& name, TextureResType type);
    SpriteFramePtr m_normal, m_pressedFrame, m_disabled;
};

class Layout : public Widget {
public:
    Layout();
    static std::unique_ptr<Layout> create(Size size = Size());
    // Optional background colour (alpha 0: none).
    void setBackgroundColor(Color4B color) { m_background = color; }
    void setClippingEnabled(bool on) { m_clip = on; }
    bool isClippingEnabled() const { return m_clip; }
    void draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) override;

protected:
    void visitBegin(Renderer& renderer, const Affine& world) override;
    void visitEnd(Renderer& renderer) override;

private:
    bool m_clipPushed = false;
    Color4B m_background{0, 0, 0, 0};
    bool m_clip = false;
};

}  // namespace eng
