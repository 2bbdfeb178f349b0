#pragma once
// SpriteFrame: a rectangle of a texture. SpriteFrameCache: frames by global name, filled from
// sheet plists ("frames" -> name -> "frame" "{{x,y},{w,h}}", "metadata" -> "textureFileName");
// the last frame added under a name wins.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/status.h"
#include "engine/sprite/texture.h"

namespace eng {

struct SpriteFrame {
    TexturePtr texture;
    Rect rect;          // in texture pixels, origin top-left
    Size originalSize;  // untrimmed size (= rect size for our sheets)
    std::string name;
};

using SpriteFramePtr = std::shared_ptr<const SpriteFrame>;

// A frame showing the whole texture, for pictures loaded from a file rather than a sheet.
// Named `name` (the file name the caller asked for), or the texture's path when that is
// empty, so a sprite tells which picture it shows either way. Null for a null texture.
SpriteFramePtr makeWholeTextureFrame(TexturePtr texture, std::string name = {});

class SpriteFrameCache {
public:
    // Adds every frame of a sheet plist; its texture comes from the texture cache (loaded
    // now when not cached). A missing or malformed plist adds nothing and logs a line.
    Status addSpriteFramesWithFile(const std::string& plistFile);
    // Same with the texture given (after an asynchronous load).
    Status addSpriteFramesWithFile(const std::string& plistFile, TexturePtr texture);
    // Adds one frame under a name.
    void addSpriteFrame(SpriteFramePtr frame, const std::string& name);
    // Frame by name, or null.
    SpriteFramePtr getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const;
    // Removes the frames the plist added (by name, as listed in the file).
    void removeSpriteFramesFromFile(const std::string& plistFile);
    void removeSpriteFrameByName(const std::string& name);
    void removeAll();
    size_t size() const { return m_frames.size(); }

private:
    std::map<std::string, SpriteFramePtr> m_frames;
    std::map<std::string, std::vector<std::string>> m_namesByFile;
};

}  // namespace eng
