#pragma once
// The lobby scene. Until the lobby is built this is its frame: the layer "mainlayer" with the
// background, the title, the player's name and gold, and the lobby music.

#include <memory>

#include "engine/scene/scene.h"

class MainScene : public eng::Layer {
public:
    // The lobby's main view (view 0); other views arrive with the lobby.
    static std::unique_ptr<eng::Scene> createScene(int view);
    bool init() override;
    void onEnter() override;

    static constexpr const char* kLayerName = "mainlayer";
};
