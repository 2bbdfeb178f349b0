#pragma once
// A development aid for placing nodes: a transparent layer over the running scene that drags
// one target node with the finger and logs where it ends, in the target's parent coordinates
// and as a point of the 960 x 640 mock-up measured from the top left (the numbers the layout
// code takes). The back key removes the layer. Not reachable from the game's own screens; a
// developer adds it while laying a page out. Game thread only.

#include <string>

#include "engine/scene/scene.h"

class ChangeNodePosLayer : public eng::Layer {
public:
    // Adds the aid for target on top of the running scene (null when none runs or no target).
    static ChangeNodePosLayer* attach(eng::Node* target);
    // The target's position as a mock-up point from the top left.
    static eng::Vec2 mockupPoint(const eng::Node* target);
    // The last line the aid logged ("" before any drag ended).
    const std::string& lastReport() const { return m_report; }

    static constexpr const char* kLayerName = "changenodeposlayer";

private:
    eng::NodeRef<eng::Node> m_target;
    eng::Vec2 m_grab;  // the finger's offset from the target's position
    bool m_dragging = false;
    std::string m_report;
};
