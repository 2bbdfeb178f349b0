#pragma once
// The engine demo: one scene with sprites, every label kind, buttons, a progress bar, a
// list, a slider, actions, a skeletal animation and a sound.

#include <memory>
#include <string>

namespace eng {
class Scene;
}

namespace ddzdemo {

// Loads the demo resources from `root` (see writeDemoAssets) and builds the scene.
std::unique_ptr<eng::Scene> createDemoScene(const std::string& root);

}  // namespace ddzdemo
