#pragma once
// Scene (the root of what is drawn), Layer (full-screen node that holds listeners and
// schedules), LayerColor (full-screen rectangle). Layers and scenes are placed by their
// bottom-left corner and scale about their centre.

#include <memory>

#include "engine/scene/node.h"

namespace eng {

class Scene : public Node {
public:
    Scene();
    // A scene of the visible size.
    static std::unique_ptr<Scene> create();
};

class Layer : public Node {
public:
    Layer();
    // A layer of the visible size; init() false makes create fail.
    static std::unique_ptr<Layer> create();
    // Subclass set-up after construction; return false to fail creation.
    virtual bool init() { return true; }

    // Helper for subclasses: constructs T, runs init(), null when init fails.
    template <class T, class... Args>
    static std::unique_ptr<T> createAs(Args&&... args) {
        auto layer = std::make_unique<T>(std::forward<Args>(args)...);
        if (!layer->init()) return nullptr;
        return layer;
    }
};

class LayerColor : public Layer {
public:
    explicit LayerColor(Color4B color = Color4B(0, 0, 0, 0));
    // Full-screen rectangle of this colour and opacity.
    static std::unique_ptr<LayerColor> create(Color4B color);
    // Rectangle of the given size.
    static std::unique_ptr<LayerColor> create(Color4B color, float width, float height);
    void draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) override;
};

}  // namespace eng
