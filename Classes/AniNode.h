#pragma once
// Skeletal animations for the dialogs ("ani/" + name): load an armature's data into the
// engine's factory once, then build a node of it, place it and play one of its animations.
// No state of its own. Game thread only.

#include <string>

#include "engine/anim/armature.h"
#include "engine/base/geometry.h"

namespace eng {
class Node;
}

class AniNode {
public:
    // Adds "ani/" + name + "/skeleton.xml" and "/texture.xml" to the factory; loading a
    // name again is harmless. 0, or -1 when the files are missing or malformed (logged).
    static int loadOneAni(const std::string& name);

    // Builds the named armature (loading it first when the factory lacks it), sets its child
    // order, position and scale, adds it to parent and plays `animation` with the data's own
    // duration and play count. With autoRemove the node removes itself 3.0 s later, whatever
    // the animation's length. Returns the node (owned by parent), or null without a parent.
    // An unknown armature or animation gives an empty node, so callers need no check.
    static eng::Armature* buildAndPlayAni(const std::string& name, int order, eng::Vec2 position,
                                          const std::string& animation, eng::Node* parent,
                                          bool autoRemove, float scale);

    static constexpr float kAutoRemoveSeconds = 3.0f;
};
