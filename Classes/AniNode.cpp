/*
 * Loads skeletal animation data on demand and hangs a playing armature node under the caller's
 * parent. The loaded data stays in the engine's factory, so nothing has to be remembered here
 * between calls.
 */
#include "AniNode.h"

#include "engine/action/action.h"
#include "engine/base/log.h"

int AniNode::loadOneAni(const std::string& name) {
    return eng::ArmatureFactory::getInstance().loadAnimation(name).isOk() ? 0 : -1;
}

eng::Armature* AniNode::buildAndPlayAni(const std::string& name, int order, eng::Vec2 position,
                                        const std::string& animation, eng::Node* parent,
                                        bool autoRemove, float scale) {
    if (parent == nullptr) return nullptr;
    // The load result is not looked at: whatever the load did, create decides whether there is a
    // node to place.
    if (!eng::ArmatureFactory::getInstance().hasArmature(name)) loadOneAni(name);
    std::unique_ptr<eng::Armature> built = eng::Armature::create(name);
    if (!built) return nullptr;
    built->setPosition(position);
    built->setScale(scale);
    // add takes over the unique_ptr, so after this line the parent owns the node and only the raw
    // pointer may be used.
    eng::Armature* node = parent->add(std::move(built), order);
    node->play(animation);
    if (autoRemove) {
        // Effects go after a fixed time, whatever the length of the animation.
        node->runAction(eng::Sequence::make(eng::DelayTime::create(kAutoRemoveSeconds),
                                            eng::RemoveSelf::create()));
    }
    return node;
}
