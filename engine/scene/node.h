#pragma once
// Node: the scene-graph element every picture, label, widget, layer and scene derives from.
//
// Ownership: a parent owns its children (std::unique_ptr). addChild() takes the child and
// returns a plain pointer to it; a node that is never added is freed by its unique_ptr.
// removeFromParent() detaches at once and frees the node at the end of the frame, so a node
// may remove itself from inside its own callback. A node's actions, schedules, listeners and
// notification observers end with it. Game thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/geometry.h"

namespace eng {

class Action;
class EventListener;
class Renderer;

// A handle that turns null when its node is destroyed (for replies arriving late).
template <class T>
class NodeRef {
public:
    NodeRef() = default;
    NodeRef(T* node, std::weak_ptr<char> life) : m_node(node), m_life(std::move(life)) {}
    // The node, or null once it is destroyed.
    T* get() const { return m_life.expired() ? nullptr : m_node; }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* m_node = nullptr;
    std::weak_ptr<char> m_life;
};

class Node {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // A plain node: no size, anchor (0, 0).
    static std::unique_ptr<Node> create();

    // --- children ---------------------------------------------------------------------
    // Adds a child with local z order, tag and name; returns the child. Containers that
    // hold their content elsewhere (scroll views) override the first form.
    virtual Node* addChild(std::unique_ptr<Node> child, int localZ);
    Node* addChild(std::unique_ptr<Node> child) { return addChild(std::move(child), 0); }
    Node* addChild(std::unique_ptr<Node> child, int localZ, int tag);
    Node* addChild(std::unique_ptr<Node> child, int localZ, const std::string& name);
    // Typed forms: keep the child's own type for the caller.
    template <class T>
    T* add(std::unique_ptr<T> child, int localZ = 0) {
        return static_cast<T*>(addChild(std::move(child), localZ));
    }
    template <class T>
    T* add(std::unique_ptr<T> child, int localZ, int tag) {
        return static_cast<T*>(addChild(std::move(child), localZ, tag));
    }
    template <class T>
    T* add(std::unique_ptr<T> child, int localZ, const std::string& name) {
        return static_cast<T*>(addChild(std::move(child), localZ, name));
    }
    // Direct child by tag or name (first match), or null.
    virtual Node* getChildByTag(int tag) const;
    virtual Node* getChildByName(const std::string& name) const;
    // Follows a "/"-separated path of direct-child names ("PLAY_GAME_LAYER/cpshake").
    Node* findByPath(const std::string& path) const;
    // Children in drawing order (ascending z, then insertion); a copy, so it is safe to
    // remove children while walking it.
    std::vector<Node*> getChildren() const;
    size_t getChildrenCount() const { return m_children.size(); }
    // The children in drawing order without a copy (engine walks; do not add or remove
    // children while holding it).
    const std::vector<std::unique_ptr<Node>>& sortedChildren() const {
        sortChildrenIfNeeded();
        return m_children;
    }
    Node* getParent() const { return m_parent; }
    // Detaches the child; it is freed at the end of the frame.
    void removeChild(Node* child);
    void removeChildByTag(int tag);
    void removeChildByName(const std::string& name);
    void removeAllChildren();
    // Detaches this node from its parent; freed at the end of the frame.
    void removeFromParent();
    // Detaches and hands the node back to the caller (to move it to another parent).
    std::unique_ptr<Node> detachFromParent();
    // Changes a child's local z order (equal z keeps insertion order, re-inserted last).
    void reorderChild(Node* child, int localZ);

    // --- identity ---------------------------------------------------------------------
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }
    // Changes this node's local z order inside its parent.
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return m_localZ; }
    // A handle that becomes null when this node is destroyed.
    template <class T = Node>
    NodeRef<T> ref() {
        return NodeRef<T>(static_cast<T*>(this), m_life);
    }

    // --- geometry ---------------------------------------------------------------------
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 getPosition() const { return m_position; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }  // NOLINT
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    // Anchor in 0..1 of the content size: the point placed at the position.
    void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return m_anchor; }
    // When set (layers, scenes) the position is the bottom-left corner, but scale and
    // rotation still happen about the anchor.
    void setIgnoreAnchorForPosition(bool ignore);
    bool isIgnoreAnchorForPosition() const { return m_ignoreAnchor; }
    virtual void setContentSize(Size size);
    Size getContentSize() const { return m_contentSize; }
    void setScale(float s);
    void setScale(float sx, float sy);
    void setScaleX(float sx);
    void setScaleY(float sy);
    // Uniform scale (the x scale).
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Degrees, positive turns clockwise on screen.
    void setRotation(float degrees);
    float getRotation() const { return m_rotation; }
    void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }
    // Visible and every ancestor visible.
    bool isVisibleInTree() const;

    // Parent space <- local space.
    Affine nodeToParentTransform() const;
    // World (scene) space <- local space.
    Affine nodeToWorldTransform() const;
    // Local bounding rectangle (0, 0, content size) in parent space.
    Rect getBoundingBox() const;
    // World point -> local point (origin at the bottom-left of the content box).
    Vec2 convertToNodeSpace(Vec2 world) const;
    // Local point -> world point.
    Vec2 convertToWorldSpace(Vec2 local) const;

    // --- colour -----------------------------------------------------------------------
    // 0..255. Not cascaded to children unless setCascadeOpacityEnabled(true).
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return m_opacity; }
    // Opacity after cascading from ancestors that cascade.
    uint8_t getDisplayedOpacity() const;
    virtual void setColor(Color3B color);
    Color3B getColor() const { return m_color; }
    Color3B getDisplayedColor() const;
    void setCascadeOpacityEnabled(bool on) { m_cascadeOpacity = on; }
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    void setCascadeColorEnabled(bool on) { m_cascadeColor = on; }
    bool isCascadeColorEnabled() const { return m_cascadeColor; }

    // --- actions ----------------------------------------------------------------------
    // Starts an action on this node (it runs while the node is in the running scene).
    Action* runAction(std::unique_ptr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    // Number of actions not yet finished.
    size_t getNumberOfRunningActions() const;

    // x scale the orbit flip restores at 0° (remembered across flips that end edge-on).
    float orbitBaseScaleX() const { return m_orbitBase; }
    void setOrbitBaseScaleX(float s) { m_orbitBase = s; }

    // --- schedules --------------------------------------------------------------------
    using TickFn = std::function<void(float dt)>;
    // Calls fn every interval seconds (interval 0: every frame); the first call comes one
    // interval after scheduling, or after `delay` when delay > 0; `repeat` extra calls follow
    // the first (kRepeatForever: no end). Scheduling an existing key replaces it and resets
    // its phase. The callback gets the time since its previous call.
    static constexpr unsigned kRepeatForever = 0xffffffffu;
    void schedule(TickFn fn, const std::string& key, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    // Calls fn once after delay seconds.
    void scheduleOnce(TickFn fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAll();
    bool isScheduled(const std::string& key) const;

    // --- pause --------------------------------------------------------------------------
    // Stops this node's actions and schedules (not its children's).
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return m_paused; }

    // --- events ---------------------------------------------------------------------------
    // Binds a listener to this node; it is asked in front-to-back drawing order and ends
    // with the node. Returns the listener.
    EventListener* addEventListener(std::unique_ptr<EventListener> listener);
    void removeEventListener(EventListener* listener);
    void removeAllEventListeners();
    const std::vector<std::unique_ptr<EventListener>>& getEventListeners() const {
        return m_listeners;
    }

    // --- lifecycle --------------------------------------------------------------------
    // Called when the node (or an ancestor) joins / leaves the running scene. Overrides
    // must call the base.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return m_running; }

    // Draws this node and its children (negative z children before the own picture).
    void visit(Renderer& renderer, const Affine& parentWorld, uint8_t parentOpacity,
               Color3B parentColor);
    // Draws the node's own picture with its world transform (default: nothing).
    virtual void draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color);

protected:
    // Around the children while drawing (clipping nodes push and pop a clip).
    virtual void visitBegin(Renderer& renderer, const Affine& world) {
        (void)renderer;
        (void)world;
    }
    virtual void visitEnd(Renderer& renderer) { (void)renderer; }
    // Called after the content size changed (widgets relayout).
    virtual void onContentSizeChanged() {}
    void sortChildrenIfNeeded() const;

private:
    void insertChild(std::unique_ptr<Node> child, int localZ);
    std::unique_ptr<Node> takeChild(Node* child);

    Node* m_parent = nullptr;
    mutable std::vector<std::unique_ptr<Node>> m_children;
    mutable bool m_childrenDirty = false;
    std::vector<std::unique_ptr<EventListener>> m_listeners;
    std::shared_ptr<char> m_life;

    int m_tag = -1;
    std::string m_name;
    int m_localZ = 0;
    unsigned m_orderOfArrival = 0;

    Vec2 m_position;
    Vec2 m_anchor;
    Size m_contentSize;
    float m_scaleX = 1, m_scaleY = 1;
    float m_rotation = 0;
    float m_orbitBase = 0;
    void transformChanged();
    mutable Affine m_localTransform;
    mutable bool m_transformDirty = true;
    // World transform and its inverse, valid while no transform anywhere has changed since
    // (hit tests walk hundreds of nodes between changes).
    mutable Affine m_world, m_worldInverse;
    mutable unsigned long long m_worldEpoch = 0, m_inverseEpoch = 0;
    bool m_visible = true;
    bool m_ignoreAnchor = false;

    uint8_t m_opacity = 255;
    Color3B m_color;
    bool m_cascadeOpacity = false;
    bool m_cascadeColor = false;

    bool m_running = false;
    bool m_paused = false;
};

}  // namespace eng
