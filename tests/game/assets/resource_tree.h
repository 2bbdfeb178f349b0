// Read-only view of the generated resource tree for the asset tests: sheet frames, files in the
// game's search folders, plist dictionaries and PNG sizes.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace assettest {

struct SheetFrame {
    std::string sheet;
    int x = 0, y = 0, w = 0, h = 0;
    bool rotated = false;
    std::string sourceSize;
};

struct Sheet {
    std::string name, texture;
    int width = 0, height = 0;  // of the texture PNG, 0 when unreadable
    std::vector<std::string> frames;
};

class ResourceTree {
public:
    explicit ResourceTree(std::string root);

    const std::string& root() const { return m_root; }
    // Loads every ui/*.plist sheet; problems (unreadable plist or texture, a frame in two
    // sheets) are collected in errors().
    void loadSheets();
    const std::map<std::string, SheetFrame>& frames() const { return m_frames; }
    const std::map<std::string, Sheet>& sheets() const { return m_sheets; }
    const std::vector<std::string>& errors() const { return m_errors; }

    bool hasFrame(const std::string& name) const { return m_frames.count(name) != 0; }
    // The path of name through the game's search folders, then the root; "" when absent.
    std::string resolve(const std::string& name) const;
    // A frame or a file (sprites accept either).
    bool hasPicture(const std::string& name) const {
        return hasFrame(name) || !resolve(name).empty();
    }

    // Plist <dict> of string values at the top level (strings.plist, PlayerName.plist).
    static bool readStringDict(const std::string& path, std::map<std::string, std::string>& out);
    static bool pngSize(const std::string& path, int& w, int& h);
    static bool readFile(const std::string& path, std::string& bytes);

private:
    std::string m_root;
    std::map<std::string, SheetFrame> m_frames;
    std::map<std::string, Sheet> m_sheets;
    std::vector<std::string> m_errors;
};

std::vector<std::string> listDir(const std::string& dir);

}  // namespace assettest
