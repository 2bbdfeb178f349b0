/*
 * Scrolls an inner container inside a fixed view and, for lists, stacks items in that container. A
 * touch reaches the view through its own handlers, or is taken over from a pressed child in
 * childTouchMoved; both paths record a start with startDrag and then move the container with
 * dragTo. Container positions set by drags, resizes or setInnerContainerPosition go through
 * clampInner, which keeps the view covered. The list keeps its own ordered pointers to the items
 * and recomputes the inner size and item positions in refreshView after a change to the list, its
 * margin or the view size.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>

#include "engine/director/director.h"
#include "engine/event/event.h"

namespace eng {

ScrollView::ScrollView() {
    setAnchorPoint(Vec2(0, 0));
    setClippingEnabled(true);
    setTouchEnabled(true);
    // Touches on the view itself pass on to what lies behind when nothing is dragged.
    auto inner = Layout::create();
    // Call Node's version: this class's addChild forwards to m_inner, which is still null here.
    m_inner = static_cast<Layout*>(Node::addChild(std::move(inner), 0));
}

ScrollView::~ScrollView() = default;

std::unique_ptr<ScrollView> ScrollView::create() { return std::make_unique<ScrollView>(); }

// Applying the old inner size again enlarges it where the new view is bigger. A resize also
// returns the view to the top.
void ScrollView::onContentSizeChanged() {
    Size inner = m_inner->getContentSize();
    setInnerContainerSize(inner);
    jumpToTop();
}

void ScrollView::setInnerContainerSize(Size size) {
    const Size view = getContentSize();
    size.width = std::max(size.width, view.width);
    size.height = std::max(size.height, view.height);
    // Positions are bottom-left, so growth has to move the container down. With y = -300 and
    // height 500 the top is at 200; at height 700, y becomes -500 and the top stays at 200.
    const float oldTop = m_inner->getPositionY() + m_inner->getContentSize().height;
    m_inner->setContentSize(size);
    // Keep the top edge where it was (lists grow downwards).
    m_inner->setPositionY(oldTop - size.height);
    clampInner();
}

Size ScrollView::getInnerContainerSize() const { return m_inner->getContentSize(); }

Node* ScrollView::addContent(std::unique_ptr<Node> child, int localZ) {
    return m_inner->addChild(std::move(child), localZ);
}

// Sends ordinary children to the container too, so that they scroll with it.
Node* ScrollView::addChild(std::unique_ptr<Node> child, int localZ) {
    return addContent(std::move(child), localZ);
}

Node* ScrollView::getChildByTag(int tag) const { return m_inner->getChildByTag(tag); }

Node* ScrollView::getChildByName(const std::string& name) const {
    return m_inner->getChildByName(name);
}

Vec2 ScrollView::getInnerContainerPosition() const { return m_inner->getPosition(); }

void ScrollView::setInnerContainerPosition(Vec2 p) {
    m_inner->setPosition(p);
    clampInner();
}

// Aligns the top edges: a view 200 high over an inner height of 500 gives y = -300.
void ScrollView::jumpToTop() {
    m_inner->setPositionY(getContentSize().height - m_inner->getContentSize().height);
}
void ScrollView::jumpToBottom() { m_inner->setPositionY(0); }
void ScrollView::jumpToLeft() { m_inner->setPositionX(0); }

// For a view 200 high and an inner height of 500, y stays within -300..0. The min with 0 keeps the
// lower bound from exceeding the upper, which std::clamp requires, should the container be smaller
// than the view.
void ScrollView::clampInner() {
    const Size view = getContentSize();
    const Size in = m_inner->getContentSize();
    Vec2 p = m_inner->getPosition();
    p.x = std::clamp(p.x, std::min(0.f, view.width - in.width), 0.f);
    p.y = std::clamp(p.y, std::min(0.f, view.height - in.height), 0.f);
    m_inner->setPosition(p);
}

void ScrollView::startDrag(Vec2 start) {
    m_dragStart = start;
    m_innerStart = m_inner->getPosition();
}

void ScrollView::dragTo(Vec2 now) {
    // The offset is measured from the start of the drag, not from the last move, so clamping at an
    // edge doesn't add up. Starting at y = -300, a finger going from 100 to 150 gives -250.
    Vec2 d = now - m_dragStart;
    if (m_direction == ScrollDirection::Vertical) d.x = 0;
    if (m_direction == ScrollDirection::Horizontal) d.y = 0;
    if (m_direction == ScrollDirection::None) d = Vec2();
    m_inner->setPosition(m_innerStart + d);
    clampInner();
}

// Movement across a single scroll direction counts as nothing; other directions use the straight
// distance.
static float dragDistance(ScrollDirection dir, Vec2 a, Vec2 b) {
    Vec2 d = b - a;
    if (dir == ScrollDirection::Vertical) return std::abs(d.y);
    if (dir == ScrollDirection::Horizontal) return std::abs(d.x);
    return d.length();
}

// Takes a drag over from a child that got the touch first. With the default threshold of 8, a
// vertical view ignores 30 points sideways with 5 down, but takes 9 down.
bool ScrollView::childTouchMoved(Widget* child, Vec2 start, Vec2 now) {
    if (m_direction == ScrollDirection::None || !isEnabled()) return false;
    if (dragDistance(m_direction, start, now) <= m_threshold) return false;
    m_scrolling = true;
    startDrag(start);
    const EventListener* from =
        child->getEventListeners().empty() ? nullptr : child->getEventListeners().front().get();
    // Hand the touch to this view's listener first, then cancel the child's press.
    if (m_listener) Director::getInstance().getEventDispatcher().transferClaim(from, m_listener);
    child->cancelTouch();
    // onTouchBegan didn't run for this view, so set the state it would have left; onTouchMoved
    // returns early unless m_pressed is set.
    m_pressed = true;
    m_highlighted = true;
    m_touchBegan = start;
    dragTo(now);
    return true;
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event)) return false;
    m_scrolling = false;
    startDrag(touch->getLocation());
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    if (!m_pressed) return;
    const Vec2 now = touch->getLocation();
    if (!m_scrolling && dragDistance(m_direction, m_touchBegan, now) > m_threshold)
        m_scrolling = true;
    if (!m_scrolling) {
        // A drag across this view's direction belongs to an enclosing view (rows of a list).
        auto self = ref<Widget>();
        for (Node* p = getParent(); p; p = p->getParent()) {
            auto* outer = dynamic_cast<ScrollView*>(p);
            if (outer && outer->childTouchMoved(this, m_touchBegan, now)) return;
            // The outer view's call may have destroyed this one, so check before getParent or a
            // member is used again.
            if (!self) return;
        }
    }
    if (m_scrolling) dragTo(now);
    m_touchMoved = now;
    (void)event;
    send(TouchEventType::Moved);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    m_highlighted = true;  // a view's touch ends wherever the finger lifts
    Widget::onTouchEnded(touch, event);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Widget::onTouchCancelled(touch, event);
}

// --- ListView -----------------------------------------------------------------------------

ListView::ListView() = default;

std::unique_ptr<ListView> ListView::create() { return std::make_unique<ListView>(); }

void ListView::pushBackCustomItem(std::unique_ptr<Widget> item) {
    insertCustomItem(std::move(item), m_items.size());
}

// The container owns the item; m_items holds a plain pointer, taken before the move. An index past
// the end appends, and a null item is ignored.
void ListView::insertCustomItem(std::unique_ptr<Widget> item, size_t index) {
    if (!item) return;
    index = std::min(index, m_items.size());
    Widget* raw = item.get();
    m_inner->addChild(std::move(item));
    m_items.insert(m_items.begin() + long(index), raw);
    refreshView();
}

void ListView::removeItem(size_t index) {
    if (index >= m_items.size()) return;
    Widget* w = m_items[index];
    // Drop the pointer before removeFromParent, which may destroy the widget; refreshView reads
    // the items left in m_items.
    m_items.erase(m_items.begin() + long(index));
    w->removeFromParent();
    refreshView();
}

void ListView::removeAllItems() {
    for (Widget* w : m_items) w->removeFromParent();
    m_items.clear();
    refreshView();
}

Widget* ListView::getItem(size_t index) const {
    return index < m_items.size() ? m_items[index] : nullptr;
}

// An absent item gives size_t(-1), for which getItem returns null.
size_t ListView::getIndex(const Widget* item) const {
    auto it = std::find(m_items.begin(), m_items.end(), item);
    return it == m_items.end() ? size_t(-1) : size_t(it - m_items.begin());
}

void ListView::setItemsMargin(float margin) {
    m_margin = margin;
    refreshView();
}

void ListView::onContentSizeChanged() {
    ScrollView::onContentSizeChanged();
    // The jump to the top survives this, since setInnerContainerSize keeps the top edge in place.
    refreshView();
}

// Margins go between items: three items 50 high with margin 10 total 170. Sizes are read at the
// time of the call, so call this again after resizing an item or changing the direction.
void ListView::refreshView() {
    const Size view = getContentSize();
    const bool horizontal = m_direction == ScrollDirection::Horizontal;
    float total = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const Size s = m_items[i]->getContentSize();
        total += (horizontal ? s.width : s.height) + (i ? m_margin : 0);
    }
    if (horizontal) {
        setInnerContainerSize(Size(total, view.height));
        float x = 0;
        for (Widget* w : m_items) {
            const Size s = w->getContentSize();
            const Vec2 a = w->getAnchorPoint();
            w->setPosition(x + a.x * s.width, a.y * s.height);
            x += s.width + m_margin;
        }
        return;
    }
    setInnerContainerSize(Size(view.width, total));
    // Read the height back, as it may have been raised to the view's. With a total of 170 in a
    // view of 200, the first item starts at 200, not 170.
    const float innerH = m_inner->getContentSize().height;
    float top = innerH;
    for (Widget* w : m_items) {
        const Size s = w->getContentSize();
        const Vec2 a = w->getAnchorPoint();
        // Position refers to the anchor: an item 50 high with anchor y 0.5 and its top at 200 is
        // placed at 175.
        w->setPosition(a.x * s.width, top - s.height + a.y * s.height);
        top -= s.height + m_margin;
    }
}

}  // namespace eng
