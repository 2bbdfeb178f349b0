/*
 * Lets a finger drag one node of the running scene and reports the resulting position. attach
 * builds the layer, stores a reference to the target and installs the touch and key listeners,
 * which share m_grab and m_dragging from touch down to touch up. The target can vanish during a
 * drag, so each touch handler fetches it again and tests it.
 */
#include "ChangeNodePosLayer.h"

#include <cstdio>

#include "WriteLog.h"
#include "engine/director/director.h"
#include "engine/event/event.h"

eng::Vec2 ChangeNodePosLayer::mockupPoint(const eng::Node* target) {
    if (target == nullptr || target->getParent() == nullptr) return eng::Vec2();
    const eng::Vec2 world = target->getParent()->convertToWorldSpace(target->getPosition());
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    // World y grows upwards and mock-up y downwards: with a visible height of 640, a world y of
    // 600 becomes 40.
    return eng::Vec2(world.x, visible.height - world.y);
}

ChangeNodePosLayer* ChangeNodePosLayer::attach(eng::Node* target) {
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    if (scene == nullptr || target == nullptr || target->getParent() == nullptr) return nullptr;
    auto made = std::make_unique<ChangeNodePosLayer>();
    if (!made->init()) return nullptr;
    made->m_target = target->ref<eng::Node>();
    ChangeNodePosLayer* layer = scene->add(std::move(made), 100000, kLayerName);

    auto touch = eng::TouchListener::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [layer](eng::Touch* t, eng::Event*) {
        eng::Node* n = layer->m_target.get();
        if (n == nullptr || n->getParent() == nullptr) return false;
        // Keeping the offset stops the node from jumping to the finger. A node at (100, 50)
        // touched at (110, 60) stores (10, 10); moving the finger to (150, 90) puts the node at
        // (140, 80).
        layer->m_grab = n->getParent()->convertToNodeSpace(t->getLocation()) - n->getPosition();
        layer->m_dragging = true;
        return true;
    };
    touch->onTouchMoved = [layer](eng::Touch* t, eng::Event*) {
        eng::Node* n = layer->m_target.get();
        if (!layer->m_dragging || n == nullptr || n->getParent() == nullptr) return;
        n->setPosition(n->getParent()->convertToNodeSpace(t->getLocation()) - layer->m_grab);
    };
    touch->onTouchEnded = [layer](eng::Touch*, eng::Event*) {
        eng::Node* n = layer->m_target.get();
        // Cleared before the null test, so the drag ends even when the target has gone.
        layer->m_dragging = false;
        if (n == nullptr) return;
        const eng::Vec2 p = n->getPosition();
        const eng::Vec2 m = mockupPoint(n);
        char line[160];
        std::snprintf(line, sizeof line,
                      "ChangeNodePos %s: (%.0f, %.0f) in parent, mock-up (%.0f, %.0f)",
                      n->getName().c_str(), p.x, p.y, m.x, m.y);
        layer->m_report = line;
        WriteLog("%s\n", line);
    };
    layer->addEventListener(std::move(touch));

    auto keys = eng::KeyboardListener::create();
    keys->onKeyReleased = [layer](eng::KeyCode code, eng::Event* event) {
        if (code != eng::KeyCode::Back) return;
        // Stopped here so that the same key press does not also act on the screen underneath.
        event->stopPropagation();
        layer->removeFromParent();
    };
    layer->addEventListener(std::move(keys));
    return layer;
}
