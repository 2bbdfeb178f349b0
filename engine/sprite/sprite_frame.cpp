/*
 * Builds sprite frames from whole textures or from plist sheets and caches them by name. The
 * one-argument loader only finds the sheet's texture, then passes it to the two-argument loader,
 * which reads the plist again and registers the frames. The names registered from each plist are
 * also listed under its file name, so that they can be removed together. Removal drops the cache's
 * own reference; a sprite still holding a frame keeps it.
 */
#include "engine/sprite/sprite_frame.h"

#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/resource/file_utils.h"
#include "engine/resource/plist.h"

namespace eng {

SpriteFramePtr makeWholeTextureFrame(TexturePtr texture, std::string name) {
    // A null texture gives a null frame, which clears a sprite it is set on.
    if (!texture) return nullptr;
    auto frame = std::make_shared<SpriteFrame>();
    frame->rect = Rect(0, 0, float(texture->width()), float(texture->height()));
    frame->originalSize = texture->size();
    frame->name = name.empty() ? texture->path() : std::move(name);
    // Moved last, because the lines above still read the texture.
    frame->texture = std::move(texture);
    return frame;
}

namespace {

// The texture named by the sheet's metadata, next to the plist.
std::string textureNameFor(const PlistValue& root, const std::string& plistFile) {
    std::string tex = root["metadata"]["textureFileName"].asString();
    // Without metadata the texture takes the plist's name: "ui/icons.plist" gives "ui/icons.png".
    if (tex.empty()) {
        tex = plistFile;
        size_t dot = tex.rfind('.');
        if (dot != std::string::npos) tex = tex.substr(0, dot);
        return tex + ".png";
    }
    const std::string full = FileUtils::getInstance().fullPathForFilename(plistFile);
    const std::string dir = FileUtils::directoryOf(full);
    // A file beside the plist is preferred; otherwise the name goes to the texture cache as
    // written in the sheet.
    if (!dir.empty() && FileUtils::getInstance().isFileExist(dir + tex)) return dir + tex;
    return tex;
}

}  // namespace

Status SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistFile) {
    auto parsed = readPlistFile(plistFile);
    if (!parsed.isOk()) {
        logWarn("sprite sheet rejected: %s", parsed.status().message().c_str());
        return parsed.status();
    }
    const std::string texName = textureNameFor(parsed.value(), plistFile);
    TexturePtr tex = Director::getInstance().getTextureCache().addImage(texName);
    if (!tex)
        return Status::error("sprite sheet \"" + plistFile + "\": no texture \"" + texName + "\"");
    return addSpriteFramesWithFile(plistFile, tex);
}

Status SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistFile, TexturePtr texture) {
    if (!texture) return Status::error("sprite sheet \"" + plistFile + "\": no texture");
    auto parsed = readPlistFile(plistFile);
    if (!parsed.isOk()) {
        logWarn("sprite sheet rejected: %s", parsed.status().message().c_str());
        return parsed.status();
    }
    const PlistValue& frames = parsed.value()["frames"];
    if (!frames.isDict()) {
        logWarn("sprite sheet \"%s\" rejected: no \"frames\" dictionary", plistFile.c_str());
        return Status::error("sprite sheet \"" + plistFile + "\": no frames");
    }
    // Creates the entry on first use. Loading the same file again appends its names a second time,
    // which does no harm, since erasing an absent name does nothing.
    std::vector<std::string>& names = m_namesByFile[plistFile];
    for (const auto& [name, f] : frames.asDict()) {
        float x, y, w, h;
        // Half a pixel of overshoot is tolerated: on a 256-wide texture a right edge at 256.4
        // passes and one at 257 does not. A bad frame is skipped without failing the sheet, so the
        // result can be ok with frames missing.
        if (!parsePlistRect(f["frame"].asString(), x, y, w, h) || w < 0 || h < 0 ||
            x + w > float(texture->width()) + 0.5f || y + h > float(texture->height()) + 0.5f) {
            logWarn("sprite sheet \"%s\": frame \"%s\" has a bad rectangle, skipped",
                    plistFile.c_str(), name.c_str());
            continue;
        }
        auto frame = std::make_shared<SpriteFrame>();
        frame->texture = texture;
        frame->rect = Rect(x, y, w, h);
        float sw = w, sh = h;
        // Without a readable source size the frame's own size is used, whatever the failed parse
        // left in sw and sh.
        if (!parsePlistPoint(f["sourceSize"].asString(), sw, sh)) {
            sw = w;
            sh = h;
        }
        frame->originalSize = Size(sw, sh);
        frame->name = name;
        // A later frame of the same name replaces the earlier one in the cache.
        m_frames[name] = frame;
        names.push_back(name);
    }
    return Status::ok();
}

void SpriteFrameCache::addSpriteFrame(SpriteFramePtr frame, const std::string& name) {
    // Null is ignored, so a lookup returns null only for an unknown name. The name is not listed
    // under any file here.
    if (frame) m_frames[name] = std::move(frame);
}

SpriteFramePtr SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second;
}

bool SpriteFrameCache::hasSpriteFrame(const std::string& name) const {
    return m_frames.count(name) != 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistFile) {
    auto it = m_namesByFile.find(plistFile);
    if (it == m_namesByFile.end()) return;
    for (const std::string& n : it->second) m_frames.erase(n);
    m_namesByFile.erase(it);
}

// The name stays in its file's list, where a later removal by file simply finds nothing to erase
// unless the name was added again.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { m_frames.erase(name); }

void SpriteFrameCache::removeAll() {
    m_frames.clear();
    m_namesByFile.clear();
}

}  // namespace eng
