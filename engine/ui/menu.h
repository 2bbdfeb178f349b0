#pragma once
// Menu and menu items: an item shows a normal picture and, when selected, its selected
// picture; its callback runs on release inside the same item. selected() marks it sticky
// until unselected(). A Menu is a plain node at (0, 0) with no size whose swallowing
// listener routes touches to the item under the finger (item positions are in the menu's
// space); disabled or invisible items are skipped.

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/node.h"
#include "engine/sprite/sprite_frame.h"

namespace eng {

class Sprite;

class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem*)>;
    MenuItem();
    // From frame names (selected may be empty: the normal picture is used).
    static std::unique_ptr<MenuItem> create(const std::string& normalFrame,
                                            const std::string& selectedFrame, Callback cb);
    // From sprites made by the caller.
    static std::unique_ptr<MenuItem> createWithSprites(std::unique_ptr<Sprite> normal,
                                                       std::unique_ptr<Sprite> selected,
                                                       Callback cb);
    void setCallback(Callback cb) { m_callback = std::move(cb); }
    // Sticky selected look.
    void selected();
    void unselected();
    bool isSelected() const { return m_selected; }
    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }
    // Runs the callback.
    void activate();
    Sprite* getNormalImage() const { return m_normal; }
    Sprite* getSelectedImage() const { return m_selectedImage; }

private:
    void refresh();
    Sprite* m_normal = nullptr;
    Sprite* m_selectedImage = nullptr;
    Callback m_callback;
    bool m_selected = false;
    bool m_enabled = true;
};

class Menu : public Node {
public:
    Menu();
    static std::unique_ptr<Menu> create();
    // Adds an item (a menu's children are its items).
    MenuItem* addItem(std::unique_ptr<MenuItem> item, int localZ = 0);
    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }

private:
    MenuItem* itemAt(Vec2 world) const;
    MenuItem* m_active = nullptr;
    bool m_activeWasSelected = false;
    bool m_enabled = true;
};

}  // namespace eng
