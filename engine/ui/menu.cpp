/*
 * Builds menu items from one or two sprites and turns touches on a menu into item selection and
 * callbacks. The menu's single touch listener finds the item under the finger with itemAt, keeps
 * it in m_active while the finger is down, and moves the selected look along as the finger slides.
 * On release the look is restored first, and the callback runs last.
 */
#include "engine/ui/menu.h"

#include "engine/event/event.h"
#include "engine/sprite/sprite.h"

namespace eng {

MenuItem::MenuItem() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
}

std::unique_ptr<MenuItem> MenuItem::create(const std::string& normalFrame,
                                           const std::string& selectedFrame, Callback cb) {
    auto normal = Sprite::createWithSpriteFrameName(normalFrame);
    std::unique_ptr<Sprite> selected;
    if (!selectedFrame.empty()) selected = Sprite::createWithSpriteFrameName(selectedFrame);
    return createWithSprites(std::move(normal), std::move(selected), std::move(cb));
}

// The child list owns the sprites; m_normal and m_selectedImage are plain pointers into it. The
// item takes the normal sprite's size, and anchoring both sprites at (0, 0) makes the normal
// picture cover just the area that itemAt tests. Either sprite may be null.
std::unique_ptr<MenuItem> MenuItem::createWithSprites(std::unique_ptr<Sprite> normal,
                                                      std::unique_ptr<Sprite> selected,
                                                      Callback cb) {
    auto item = std::make_unique<MenuItem>();
    item->m_callback = std::move(cb);
    if (normal) {
        item->setContentSize(normal->getContentSize());
        normal->setAnchorPoint(Vec2(0, 0));
        item->m_normal = item->add(std::move(normal));
    }
    if (selected) {
        selected->setAnchorPoint(Vec2(0, 0));
        item->m_selectedImage = item->add(std::move(selected));
    }
    item->refresh();
    return item;
}

void MenuItem::refresh() {
    // Without a selected picture the normal one stays visible, so a selected item doesn't vanish.
    const bool showSelected = m_selected && m_selectedImage;
    if (m_normal) m_normal->setVisible(!showSelected);
    if (m_selectedImage) m_selectedImage->setVisible(showSelected);
}

void MenuItem::selected() {
    m_selected = true;
    refresh();
}

void MenuItem::unselected() {
    m_selected = false;
    refresh();
}

void MenuItem::activate() {
    if (!m_enabled || !m_callback) return;
    // Call a copy: the callback may replace m_callback through setCallback, or destroy the item,
    // while it is still running.
    auto cb = m_callback;
    cb(this);
}

Menu::Menu() {
    auto l = TouchListener::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [this](Touch* t, Event*) {
        if (!m_enabled) return false;
        m_active = itemAt(t->getLocation());
        if (!m_active) return false;
        // Remember a selection made before the touch, so that sliding off, releasing or cancelling
        // doesn't clear a sticky item.
        m_activeWasSelected = m_active->isSelected();
        m_active->selected();
        return true;
    };
    l->onTouchMoved = [this](Touch* t, Event*) {
        MenuItem* now = itemAt(t->getLocation());
        // From here the finger has crossed an item's edge. m_active becomes null between items,
        // yet the touch stays with the menu and can pick up another item later.
        if (now == m_active) return;
        if (m_active && !m_activeWasSelected) m_active->unselected();
        m_active = now;
        if (m_active) {
            m_activeWasSelected = m_active->isSelected();
            m_active->selected();
        }
    };
    l->onTouchEnded = [this](Touch* t, Event*) {
        MenuItem* item = m_active;
        m_active = nullptr;
        if (!item) return;
        if (!m_activeWasSelected) item->unselected();
        // The item is looked up again at the release point, so one disabled or hidden during the
        // touch is not activated. Its look is already restored, and no menu member is used after
        // the callback.
        if (itemAt(t->getLocation()) == item) item->activate();
    };
    l->onTouchCancelled = [this](Touch*, Event*) {
        if (m_active && !m_activeWasSelected) m_active->unselected();
        m_active = nullptr;
    };
    addEventListener(std::move(l));
}

std::unique_ptr<Menu> Menu::create() { return std::make_unique<Menu>(); }

MenuItem* Menu::addItem(std::unique_ptr<MenuItem> item, int localZ) {
    return add(std::move(item), localZ);
}

MenuItem* Menu::itemAt(Vec2 world) const {
    auto children = getChildren();
    // Go from the last child to the first, so that the later of two overlapping items wins. Edges
    // count as inside: a 100 x 40 item is hit at (100, 40).
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        const Vec2 p = item->convertToNodeSpace(world);
        const Size s = item->getContentSize();
        if (p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height) return item;
    }
    return nullptr;
}

}  // namespace eng
