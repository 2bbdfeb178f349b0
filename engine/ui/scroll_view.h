#pragma once
// ScrollView: a view of fixed size over an inner container that the finger drags (vertical
// or horizontal), drawing clipped to the view. A drag beyond a few points scrolls and cancels
// a pressed child widget. ListView: a vertical (or horizontal) list of items laid out one
// after another in the inner container.

#include <functional>
#include <vector>

#include "engine/ui/widget.h"

namespace eng {

enum class ScrollDirection { None, Vertical, Horizontal, Both };

class ScrollView : public Layout {
public:
    ScrollView();
    ~ScrollView() override;
    static std::unique_ptr<ScrollView> create();
    void setDirection(ScrollDirection d) { m_direction = d; }
    ScrollDirection getDirection() const { return m_direction; }
    // The view size is the content size; the inner size is at least the view size.
    void setInnerContainerSize(Size size);
    Size getInnerContainerSize() const;
    Layout* getInnerContainer() const { return m_inner; }
    // Children added to a scroll view go to the inner container, and look-ups by tag or
    // name search it.
    using Node::addChild;
    Node* addChild(std::unique_ptr<Node> child, int localZ) override;
    Node* getChildByTag(int tag) const override;
    Node* getChildByName(const std::string& name) const override;
    Node* addContent(std::unique_ptr<Node> child, int localZ = 0);
    template <class T>
    T* addContentAs(std::unique_ptr<T> child, int localZ = 0) {
        return static_cast<T*>(addContent(std::move(child), localZ));
    }
    void setBounceEnabled(bool on) { m_bounce = on; }
    bool isBounceEnabled() const { return m_bounce; }
    // Position of the inner container's bottom-left in the view.
    Vec2 getInnerContainerPosition() const;
    void setInnerContainerPosition(Vec2 p);
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    // Drag distance (points) beyond which a touch scrolls instead of pressing (default 8).
    void setScrollThreshold(float points) { m_threshold = points; }
    // Whether the current touch became a scroll.
    bool isScrolling() const { return m_scrolling; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    // Called by child widgets' touches so the view can take over a drag; true when it did.
    bool childTouchMoved(Widget* child, Vec2 start, Vec2 now);

protected:
    void onContentSizeChanged() override;
    void clampInner();
    void startDrag(Vec2 start);
    void dragTo(Vec2 now);

    Layout* m_inner = nullptr;
    ScrollDirection m_direction = ScrollDirection::Vertical;
    bool m_bounce = false;
    bool m_scrolling = false;
    float m_threshold = 8;
    Vec2 m_dragStart, m_innerStart;
};

class ListView : public ScrollView {
public:
    ListView();
    static std::unique_ptr<ListView> create();
    // Appends an item at the end.
    void pushBackCustomItem(std::unique_ptr<Widget> item);
    // Inserts an item before index (clamped).
    void insertCustomItem(std::unique_ptr<Widget> item, size_t index);
    void removeItem(size_t index);
    void removeAllItems();
    Widget* getItem(size_t index) const;
    const std::vector<Widget*>& getItems() const { return m_items; }
    size_t getIndex(const Widget* item) const;
    void setItemsMargin(float margin);
    float getItemsMargin() const { return m_margin; }
    // Lays the items out again (done automatically on changes).
    void refreshView();

protected:
    void onContentSizeChanged() override;

private:
    std::vector<Widget*> m_items;
    float m_margin = 0;
};

}  // namespace eng
