#pragma once
// Skeletal animation. ArmatureFactory loads skeleton.xml (bones with frames and keyframed
// transforms, named animations with durations and play counts) and texture.xml (the atlas).
// Armature is an ordinary node whose bones are child sprites; play(name) starts an
// animation, another play() later switches to it. Keys interpolate linearly; before the
// first key the first holds, after the last the last holds. Malformed files are rejected
// with a log line; an unknown armature builds an empty node.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/status.h"
#include "engine/scene/node.h"
#include "engine/sprite/sprite_frame.h"

namespace eng {

class Sprite;

struct BoneKey {
    float t = 0, x = 0, y = 0, sx = 1, sy = 1, rot = 0, alpha = 255;
};

struct BoneTrack {
    std::string bone, frame, parent;
    int z = 0;
    std::vector<BoneKey> keys;
};

struct AnimationData {
    std::string name;
    float duration = 0;
    int loop = 0;  // 0 forever, N plays
    std::vector<BoneTrack> bones;
};

struct ArmatureData {
    std::string name;
    std::vector<AnimationData> animations;
    std::map<std::string, SpriteFramePtr> frames;  // atlas frames by name
    std::map<std::string, Vec2> anchors;           // their anchors
    const AnimationData* find(const std::string& animation) const;
};

class ArmatureFactory {
public:
    static ArmatureFactory& getInstance();
    static void destroyInstance();
    // Loads skeleton data and its atlas (files resolved through FileUtils); loading the
    // same skeleton name again is harmless. Errors are logged and returned.
    Status addArmatureFile(const std::string& skeletonXml, const std::string& textureXml);
    // Shorthand for "ani/" + name + "/skeleton.xml" and "/texture.xml".
    Status loadAnimation(const std::string& name);
    bool hasArmature(const std::string& name) const;
    std::shared_ptr<const ArmatureData> getArmature(const std::string& name) const;
    void removeAll();

private:
    std::map<std::string, std::shared_ptr<ArmatureData>> m_data;
};

class Armature : public Node {
public:
    Armature();
    ~Armature() override;
    // Builds an armature node by skeleton name (empty node when unknown, logged once).
    static std::unique_ptr<Armature> create(const std::string& name);
    // Plays an animation by name with its own duration and play count; false if unknown.
    bool play(const std::string& animation);
    // Name of the playing animation ("" when none).
    const std::string& currentAnimation() const { return m_current; }
    bool isPlaying() const { return m_playing; }
    // Seconds into the current animation.
    float currentTime() const { return m_time; }

private:
    void tick(float dt);
    void apply();
    void buildBones();
    std::shared_ptr<const ArmatureData> m_data;
    const AnimationData* m_anim = nullptr;
    std::string m_current;
    std::map<std::string, Sprite*> m_bones;
    float m_time = 0;
    int m_plays = 0;
    bool m_playing = false;
};

}  // namespace eng
