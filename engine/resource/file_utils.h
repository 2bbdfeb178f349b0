#pragma once
// FileUtils: the resource root(s), ordered search paths, the writable folder and whole-file
// reads and writes. A plain name is looked up in each search path (relative to each
// resource root unless absolute) in order, then at each resource root itself; absolute
// names are used as they are. Game thread (reads are also safe from the texture worker).

#include <mutex>
#include <string>
#include <vector>

#include "engine/base/status.h"

namespace eng {

class FileUtils {
public:
    static FileUtils& getInstance();

    // Resource roots, searched in this order (the default is the current folder).
    void setResourceRoots(const std::vector<std::string>& roots);
    void addResourceRoot(const std::string& root);
    const std::vector<std::string>& getResourceRoots() const { return m_roots; }
    // Replaces the search paths ("ui", "ani", ...).
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }
    // Full path of an existing file, or "" when it is found nowhere.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // Whole file as bytes; empty when missing or empty.
    std::string getDataFromFile(const std::string& name) const;
    std::string getStringFromFile(const std::string& name) const { return getDataFromFile(name); }
    // Writes (replacing) a file given by full path.
    Status writeDataToFile(const std::string& data, const std::string& fullPath) const;
    bool removeFile(const std::string& fullPath) const;
    // Folder for the game's own files, always ending in "/"; created on first use.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);
    // Creates a folder and its parents.
    static bool createDirectory(const std::string& path);
    // Folder part of a path including the trailing "/" ("" when none).
    static std::string directoryOf(const std::string& path);
    // Back to the defaults (tests).
    void reset();

private:
    FileUtils();
    mutable std::mutex m_mutex;
    std::vector<std::string> m_roots;
    std::vector<std::string> m_searchPaths;
    std::string m_writable;
};

}  // namespace eng
