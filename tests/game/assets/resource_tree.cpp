/*
 * Reads a game's resource folder from disk so that asset tests can check it. loadSheets takes the
 * names from listDir, parses each plist with tinyxml2, measures its texture with pngSize and fills
 * the sheet and frame maps, adding a message to m_errors where something does not fit. The frame
 * map stays empty until loadSheets has run, whereas resolve asks the disk at each call and needs
 * no loading first.
 */
#include "resource_tree.h"

#include <dirent.h>
#include <sys/stat.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace assettest {

// readdir promises no order, so the names are sorted to make loading and its error messages come
// out the same on every run. A folder that cannot be opened gives an empty list, the same as an
// empty folder.
std::vector<std::string> listDir(const std::string& dir) {
    std::vector<std::string> out;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") out.push_back(n);
        }
        closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

ResourceTree::ResourceTree(std::string root) : m_root(std::move(root)) {}

bool ResourceTree::readFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    bytes = ss.str();
    return true;
}

// A PNG starts with an 8-byte signature, then the header chunk's 4-byte length and 4-byte type,
// which puts the width at byte 16 and the height at byte 20; hence the minimum of 24 bytes. On
// failure w and h keep their old values.
bool ResourceTree::pngSize(const std::string& path, int& w, int& h) {
    std::string b;
    if (!readFile(path, b) || b.size() < 24 || b.compare(1, 3, "PNG") != 0) return false;
    auto be32 = [&](size_t at) {
        // The bytes are big-endian: 00 00 03 C0 gives 3 x 256 + 192 = 960. The unsigned casts stop
        // a byte such as C0 from being sign-extended and spoiling the higher bits.
        return int((unsigned char)b[at] << 24 | (unsigned char)b[at + 1] << 16 |
                   (unsigned char)b[at + 2] << 8 | (unsigned char)b[at + 3]);
    };
    w = be32(16), h = be32(20);
    return true;
}

std::string ResourceTree::resolve(const std::string& name) const {
    static const char* kSearch[] = {"ui",        "ani",   "qeui",        "raw",
                                    "sound/boy", "sound", "sound/grils", ""};
    // The first match wins, so the order of the folders decides between files of the same name.
    // The empty last entry stands for the root itself, and directories are passed over because
    // only regular files count.
    for (const char* dir : kSearch) {
        std::string p = m_root + "/" + (*dir ? std::string(dir) + "/" : "") + name;
        struct stat st;
        if (stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return p;
    }
    return "";
}

namespace {

// A plist dict holds keys and values as alternating siblings, so a key's value is simply the next
// element. A null dict gives null, which lets lookups be chained and checked once at the end.
const tinyxml2::XMLElement* valueAfter(const tinyxml2::XMLElement* dict, const std::string& key) {
    for (auto* k = dict ? dict->FirstChildElement("key") : nullptr; k;
         k = k->NextSiblingElement("key"))
        if (k->GetText() && key == k->GetText()) return k->NextSiblingElement();
    return nullptr;
}

// Succeeds only when all four numbers are read: "{{64,0},{32,48}}" gives x 64, y 0, w 32, h 48. A
// failed parse may already have written some of the outputs.
bool parseRect(const std::string& s, int& x, int& y, int& w, int& h) {
    return std::sscanf(s.c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h) == 4;
}

}  // namespace

void ResourceTree::loadSheets() {
    for (const std::string& file : listDir(m_root + "/ui")) {
        // Seven characters is ".plist" plus at least one for the name; the length test also keeps
        // size() - 6 from wrapping round on shorter names.
        if (file.size() < 7 || file.compare(file.size() - 6, 6, ".plist") != 0) continue;
        std::string name = file.substr(0, file.size() - 6);
        tinyxml2::XMLDocument doc;
        if (doc.LoadFile((m_root + "/ui/" + file).c_str()) != tinyxml2::XML_SUCCESS) {
            m_errors.push_back(file + ": not readable XML");
            continue;
        }
        auto* top = doc.FirstChildElement("plist")
                        ? doc.FirstChildElement("plist")->FirstChildElement("dict")
                        : nullptr;
        auto* frames = valueAfter(top, "frames");
        auto* meta = valueAfter(top, "metadata");
        auto* tex = valueAfter(meta, "textureFileName");
        if (!frames || !tex || !tex->GetText()) {
            m_errors.push_back(file + ": no frames or no textureFileName");
            continue;
        }
        Sheet sheet;
        sheet.name = name, sheet.texture = tex->GetText();
        // A bad texture is reported but does not stop the sheet: its size stays 0 and its frames
        // are still loaded.
        if (!pngSize(m_root + "/ui/" + sheet.texture, sheet.width, sheet.height))
            m_errors.push_back(file + ": texture " + sheet.texture + " missing or not a PNG");
        for (auto* k = frames->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
            std::string fname = k->GetText() ? k->GetText() : "";
            auto* d = k->NextSiblingElement("dict");
            SheetFrame f;
            f.sheet = name;
            auto* rect = valueAfter(d, "frame");
            auto* rot = valueAfter(d, "rotated");
            auto* src = valueAfter(d, "sourceSize");
            if (!rect || !rect->GetText() || !parseRect(rect->GetText(), f.x, f.y, f.w, f.h)) {
                m_errors.push_back(file + ": frame " + fname + " has no rectangle");
                continue;
            }
            f.rotated = !rot || std::string(rot->Name()) != "false";
            f.sourceSize = src && src->GetText() ? src->GetText() : "";
            // emplace keeps an existing entry, so a repeated frame name stays with the sheet that
            // comes first in sorted order. The later sheet still lists the name among its own
            // frames.
            if (!m_frames.emplace(fname, f).second)
                m_errors.push_back(fname + " is in both " + m_frames[fname].sheet + " and " + name);
            sheet.frames.push_back(fname);
        }
        m_sheets[name] = sheet;
    }
}

// Adds to out without clearing it, and a repeated key takes its last value. Reading stops at the
// first value that is not a string, so after a false return out may hold the entries before it.
bool ResourceTree::readStringDict(const std::string& path,
                                  std::map<std::string, std::string>& out) {
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) return false;
    auto* plist = doc.FirstChildElement("plist");
    auto* dict = plist ? plist->FirstChildElement("dict") : nullptr;
    if (!dict) return false;
    for (auto* k = dict->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
        auto* v = k->NextSiblingElement();
        if (!k->GetText() || !v || std::string(v->Name()) != "string") return false;
        out[k->GetText()] = v->GetText() ? v->GetText() : "";
    }
    return true;
}

}  // namespace assettest
