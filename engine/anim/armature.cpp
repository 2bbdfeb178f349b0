/*
 * Turns a skeleton and atlas XML pair into shared, read-only armature data, then plays that data
 * on nodes built from sprites. The factory parses and checks both files and keeps the result under
 * the name the skeleton gives itself; a node takes a shared pointer to it when created. Starting
 * an animation rebuilds the bone sprites, poses them at time zero and schedules a tick. Each tick
 * moves the clock, handles repeats and writes interpolated keys to the sprites. Data has to be
 * loaded before a node is created, since the lookup is not repeated later.
 */
#include "engine/anim/armature.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/resource/file_utils.h"
#include "engine/sprite/sprite.h"

namespace eng {
namespace {

// Built on first use and handed out by reference, so getInstance can fill the holder and
// destroyInstance can empty it.
std::unique_ptr<ArmatureFactory>& slot() {
    static std::unique_ptr<ArmatureFactory> f;
    return f;
}

// A missing or unparsable attribute leaves v at the default. Infinities and NaN are replaced by it
// too, since NaN would slip through range checks such as duration < 0 and upset the sorting of
// keys.
float attrF(const tinyxml2::XMLElement* e, const char* name, float def) {
    float v = def;
    e->QueryFloatAttribute(name, &v);
    return std::isfinite(v) ? v : def;
}

std::string attrS(const tinyxml2::XMLElement* e, const char* name) {
    const char* v = e->Attribute(name);
    return v ? v : "";
}

// Hands back the resolved path as well, because the atlas image is later looked up beside the
// atlas file. An empty file is reported the same way as an unreadable one.
Status loadXml(tinyxml2::XMLDocument& doc, const std::string& file, std::string& fullPath) {
    fullPath = FileUtils::getInstance().fullPathForFilename(file);
    const std::string data = FileUtils::getInstance().getDataFromFile(file);
    if (data.empty()) return Status::error("cannot read \"" + file + "\"");
    if (doc.Parse(data.data(), data.size()) != tinyxml2::XML_SUCCESS)
        return Status::error("\"" + file + "\" is not well-formed XML: " + doc.ErrorStr());
    return Status::ok();
}

BoneKey interpolate(const std::vector<BoneKey>& keys, float t) {
    if (keys.empty()) return BoneKey();
    if (t <= keys.front().t) return keys.front();
    if (t >= keys.back().t) return keys.back();
    for (size_t i = 1; i < keys.size(); ++i) {
        // Stops at the first key not earlier than t. Where two inner keys share a time, the first
        // ends the blend before it and the last starts the blend after it, which makes a jump.
        if (t > keys[i].t) continue;
        const BoneKey& a = keys[i - 1];
        const BoneKey& b = keys[i];
        const float span = b.t - a.t;
        const float u = span > 0 ? (t - a.t) / span : 1;
        auto mix = [u](float x, float y) { return x + (y - x) * u; };
        BoneKey k;
        k.t = t;
        k.x = mix(a.x, b.x);
        k.y = mix(a.y, b.y);
        k.sx = mix(a.sx, b.sx);
        k.sy = mix(a.sy, b.sy);
        k.rot = mix(a.rot, b.rot);
        k.alpha = mix(a.alpha, b.alpha);
        return k;
    }
    return keys.back();
}

}  // namespace

const AnimationData* ArmatureData::find(const std::string& animation) const {
    for (const auto& a : animations)
        if (a.name == animation) return &a;
    return nullptr;
}

// Created on demand, also after destroyInstance, in which case the new factory starts empty.
// References obtained before destroyInstance must not be used after it.
ArmatureFactory& ArmatureFactory::getInstance() {
    auto& f = slot();
    if (!f) f = std::make_unique<ArmatureFactory>();
    return *f;
}

void ArmatureFactory::destroyInstance() { slot().reset(); }

// The argument only picks the folder. The data is registered under the name attribute of the
// skeleton element, and that is the name Armature::create needs.
Status ArmatureFactory::loadAnimation(const std::string& name) {
    return addArmatureFile("ani/" + name + "/skeleton.xml", "ani/" + name + "/texture.xml");
}

// Builds everything in a local object and stores it in the last step, so a failure at any point
// leaves the factory without a half-loaded armature.
Status ArmatureFactory::addArmatureFile(const std::string& skeletonXml,
                                        const std::string& textureXml) {
    auto fail = [](const std::string& msg) {
        logWarn("animation rejected: %s", msg.c_str());
        return Status::error(msg);
    };
    tinyxml2::XMLDocument skel, atlas;
    std::string skelPath, atlasPath;
    Status st = loadXml(skel, skeletonXml, skelPath);
    if (!st.isOk()) return fail(st.message());
    st = loadXml(atlas, textureXml, atlasPath);
    if (!st.isOk()) return fail(st.message());

    const tinyxml2::XMLElement* root = skel.RootElement();
    if (!root || std::string(root->Name()) != "skeleton")
        return fail("\"" + skeletonXml + "\" has no <skeleton>");
    auto data = std::make_shared<ArmatureData>();
    data->name = attrS(root, "name");
    if (data->name.empty()) return fail("\"" + skeletonXml + "\": skeleton without a name");
    // Reached only after both files have parsed, so a repeated load still reports a missing or
    // malformed file. The first loaded data stays in place, and the texture is not requested
    // again.
    if (m_data.count(data->name)) return Status::ok();  // loaded before: harmless

    for (auto* a = root->FirstChildElement("animation"); a;
         a = a->NextSiblingElement("animation")) {
        AnimationData anim;
        anim.name = attrS(a, "name");
        anim.duration = attrF(a, "duration", 0);
        anim.loop = a->IntAttribute("loop", 0);
        // One bad animation rejects the whole pair. A duration of 0 is accepted, and tick() treats
        // it as a still pose.
        if (anim.name.empty() || anim.duration < 0 || anim.loop < 0)
            return fail("\"" + skeletonXml + "\": bad <animation> at line " +
                        std::to_string(a->GetLineNum()));
        for (auto* b = a->FirstChildElement("bone"); b; b = b->NextSiblingElement("bone")) {
            BoneTrack track;
            track.bone = attrS(b, "name");
            track.frame = attrS(b, "frame");
            track.parent = attrS(b, "parent");
            track.z = b->IntAttribute("z", 0);
            if (track.bone.empty())
                return fail("\"" + skeletonXml + "\": bone without a name at line " +
                            std::to_string(b->GetLineNum()));
            for (auto* k = b->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
                BoneKey key;
                key.t = attrF(k, "t", 0);
                key.x = attrF(k, "x", 0);
                key.y = attrF(k, "y", 0);
                key.sx = attrF(k, "sx", 1);
                key.sy = attrF(k, "sy", 1);
                key.rot = attrF(k, "rot", 0);
                // Keeping alpha within 0..255 here keeps blended values in that range too, which
                // apply() relies on when it narrows to uint8_t.
                key.alpha = std::clamp(attrF(k, "alpha", 255), 0.f, 255.f);
                track.keys.push_back(key);
            }
            // Keys are meant to be sorted; sort anyway so a stray order cannot break lookup.
            std::stable_sort(track.keys.begin(), track.keys.end(),
                             [](const BoneKey& x, const BoneKey& y) { return x.t < y.t; });
            anim.bones.push_back(std::move(track));
        }
        data->animations.push_back(std::move(anim));
    }

    const tinyxml2::XMLElement* aroot = atlas.RootElement();
    if (!aroot || std::string(aroot->Name()) != "atlas")
        return fail("\"" + textureXml + "\" has no <atlas>");
    // The image name is relative to the folder of the resolved atlas file, not to the path the
    // caller passed.
    const std::string image = FileUtils::directoryOf(atlasPath) + attrS(aroot, "image");
    TexturePtr tex = Director::getInstance().getTextureCache().addImage(image);
    if (!tex) return fail("\"" + textureXml + "\": cannot load its image");
    for (auto* f = aroot->FirstChildElement("frame"); f; f = f->NextSiblingElement("frame")) {
        auto frame = std::make_shared<SpriteFrame>();
        frame->name = attrS(f, "name");
        const float x = attrF(f, "x", 0), y = attrF(f, "y", 0), w = attrF(f, "w", 0),
                    h = attrF(f, "h", 0);
        // The frame must have an area and lie wholly inside the texture; touching the edge is
        // fine. In a texture 256 wide, x 200 with w 56 passes and w 57 fails.
        if (frame->name.empty() || w <= 0 || h <= 0 || x < 0 || y < 0 ||
            x + w > float(tex->width()) || y + h > float(tex->height()))
            return fail("\"" + textureXml + "\": bad <frame> at line " +
                        std::to_string(f->GetLineNum()));
        frame->texture = tex;
        frame->rect = Rect(x, y, w, h);
        frame->originalSize = Size(w, h);
        // Frames and anchors are filled as a pair, so a name found in one is present in the other;
        // buildBones() depends on that for its at() call. A repeated frame name replaces the
        // earlier entry in both.
        data->frames[frame->name] = frame;
        data->anchors[frame->name] = Vec2(attrF(f, "ax", 0.5f), attrF(f, "ay", 0.5f));
    }
    m_data[data->name] = data;
    return Status::ok();
}

bool ArmatureFactory::hasArmature(const std::string& name) const { return m_data.count(name) != 0; }

std::shared_ptr<const ArmatureData> ArmatureFactory::getArmature(const std::string& name) const {
    auto it = m_data.find(name);
    return it == m_data.end() ? nullptr : it->second;
}

// Nodes already created keep their data through their own shared pointer; only later lookups come
// back empty.
void ArmatureFactory::removeAll() { m_data.clear(); }

// --- Armature -------------------------------------------------------------------------------

Armature::Armature() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

Armature::~Armature() = default;

// Returns a node even for an unknown name. Its m_data then stays null, which makes every play() on
// it return false, even if the armature is loaded afterwards.
std::unique_ptr<Armature> Armature::create(const std::string& name) {
    auto a = std::make_unique<Armature>();
    a->m_data = ArmatureFactory::getInstance().getArmature(name);
    if (!a->m_data)
        logWarnOnce("armature:" + name, "no animation data \"%s\" loaded", name.c_str());
    a->setName(name);
    return a;
}

// An unknown name returns before any state changes, so an animation already running carries on.
// m_anim points into m_data, which keeps it alive. It must be set before buildBones(), and the
// bones must exist before apply() gives them their first pose.
bool Armature::play(const std::string& animation) {
    const AnimationData* anim = m_data ? m_data->find(animation) : nullptr;
    if (!anim) {
        logWarnOnce("animation:" + getName() + "/" + animation, "no animation \"%s\" in \"%s\"",
                    animation.c_str(), getName().c_str());
        return false;
    }
    m_anim = anim;
    m_current = animation;
    m_time = 0;
    m_plays = 0;
    m_playing = true;
    buildBones();
    apply();
    schedule([this](float dt) { tick(dt); }, "armature.play", 0);
    return true;
}

void Armature::buildBones() {
    for (auto& [name, sprite] : m_bones)
        if (sprite->getParent() == this) sprite->removeFromParent();
    m_bones.clear();
    // Parents first, so children can be attached under them.
    std::vector<const BoneTrack*> pending;
    for (const auto& t : m_anim->bones) pending.push_back(&t);
    // A bone whose parent has no sprite yet waits for a later pass. With C under B under A, listed
    // as C, B, A, the passes place A, then B, then C; listed parents first, one pass is enough. In
    // the eighth pass a bone whose parent is still not found goes directly under the armature, so
    // a wrong parent name or a cycle cannot loop forever.
    for (int pass = 0; pass < 8 && !pending.empty(); ++pass) {
        std::vector<const BoneTrack*> later;
        for (const BoneTrack* t : pending) {
            Node* parent = this;
            if (!t->parent.empty()) {
                auto it = m_bones.find(t->parent);
                if (it == m_bones.end() && pass < 7) {
                    later.push_back(t);
                    continue;
                }
                if (it != m_bones.end()) parent = it->second;
            }
            auto sprite = Sprite::create();
            auto f = m_data->frames.find(t->frame);
            if (f != m_data->frames.end()) {
                sprite->setSpriteFrame(f->second);
                sprite->setAnchorPoint(m_data->anchors.at(t->frame));
            } else {
                // The bone still gets a sprite without a frame, so bones nested under it keep a
                // parent to follow.
                logWarnOnce("boneframe:" + t->frame, "animation frame \"%s\" not in its atlas",
                            t->frame.c_str());
            }
            // Lets the alpha of a bone carry on to the bones nested under it.
            sprite->setCascadeOpacityEnabled(true);
            sprite->setName(t->bone);
            m_bones[t->bone] = parent->add(std::move(sprite), t->z);
        }
        pending.swap(later);
    }
}

void Armature::tick(float dt) {
    if (!m_playing || !m_anim) return;
    m_time += dt;
    const float d = m_anim->duration;
    if (d <= 0) {
        m_playing = false;
    } else {
        // Loops because one long frame can span several plays. With duration 1 and time 2.2, an
        // endless animation goes to 1.2 and then 0.2, while loop 2 counts two plays and stops with
        // the time set to exactly 1, holding the end pose.
        while (m_time >= d && m_playing) {
            ++m_plays;
            if (m_anim->loop != 0 && m_plays >= m_anim->loop) {
                m_time = d;
                m_playing = false;
            } else {
                m_time -= d;
            }
        }
    }
    // Runs after the clock is settled and before unscheduling, so the final pose is drawn even
    // when this tick ends the animation.
    apply();
    if (!m_playing) unschedule("armature.play");
}

// Each track finds its sprite by bone name, and tracks without one are skipped.
void Armature::apply() {
    if (!m_anim) return;
    for (const auto& t : m_anim->bones) {
        auto it = m_bones.find(t.bone);
        if (it == m_bones.end()) continue;
        Sprite* s = it->second;
        const BoneKey k = interpolate(t.keys, m_time);
        Vec2 origin;
        // Top-level bones use the key offset as it is. For a parent 100 by 40 with anchor 0.5, 0.5
        // the origin is (50, 20), so a key at (10, 0) puts the child at (60, 20).
        if (Node* p = s->getParent(); p != this) {
            // Bone offsets are from the parent bone's origin, i.e. its anchor point.
            origin = Vec2(p->getAnchorPoint().x * p->getContentSize().width,
                          p->getAnchorPoint().y * p->getContentSize().height);
        }
        s->setPosition(origin + Vec2(k.x, k.y));
        s->setScale(k.sx, k.sy);
        s->setRotation(k.rot);
        s->setOpacity(uint8_t(std::lround(k.alpha)));
    }
}

}  // namespace eng
