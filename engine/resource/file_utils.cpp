/*
 * Turns short resource names into paths on disk by probing candidates with stat, and reads, writes
 * and deletes whole files through POSIX and C calls. Reads funnel through fullPathForFilename,
 * while writes and deletes use the caller's path untouched. One mutex guards the roots, the search
 * paths and the writable override, and file contents are read without holding it.
 */
#include "engine/resource/file_utils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/base/log.h"

namespace eng {
namespace {

bool isAbsolute(const std::string& p) { return !p.empty() && p[0] == '/'; }

// An a of "." vanishes, so the default root yields plain relative names: joinPath(".", "a.png")
// gives "a.png", while joinPath("res", "ui") gives "res/ui".
std::string joinPath(const std::string& a, const std::string& b) {
    if (a.empty() || a == ".") return b;
    if (a.back() == '/') return a + b;
    return a + "/" + b;
}

bool regularFileExists(const std::string& p) {
    // stat follows symbolic links, so a link to a regular file counts, while a folder of the same
    // name does not.
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return joinPath(xdg, "ddz/");
    const char* home = std::getenv("HOME");
    if (home && *home) return joinPath(home, ".local/share/ddz/");
    return "./writable/";
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() { reset(); }

void FileUtils::reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_roots = {"."};
    m_searchPaths.clear();
    m_writable.clear();
}

void FileUtils::setResourceRoots(const std::vector<std::string>& roots) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_roots = roots;
}

void FileUtils::addResourceRoot(const std::string& root) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_roots.push_back(root);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_searchPaths = paths;
}

// Nothing is cached: each call probes the disk again, so new files and changed search paths take
// effect at once.
std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    if (isAbsolute(name)) return regularFileExists(name) ? name : "";
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const std::string& sp : m_searchPaths) {
        if (isAbsolute(sp)) {
            std::string p = joinPath(sp, name);
            if (regularFileExists(p)) return p;
            continue;
        }
        // The search path outranks the root. With paths ui, ani and roots A, B the order is A/ui,
        // B/ui, A/ani, B/ani, then A and B themselves.
        for (const std::string& root : m_roots) {
            std::string p = joinPath(joinPath(root, sp), name);
            if (regularFileExists(p)) return p;
        }
    }
    for (const std::string& root : m_roots) {
        std::string p = joinPath(root, name);
        if (regularFileExists(p)) return p;
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

std::string FileUtils::getDataFromFile(const std::string& name) const {
    const std::string full = fullPathForFilename(name);
    if (full.empty()) return "";
    std::ifstream in(full, std::ios::binary);
    if (!in) return "";
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

Status FileUtils::writeDataToFile(const std::string& data, const std::string& fullPath) const {
    std::FILE* f = std::fopen(fullPath.c_str(), "wb");
    if (!f) return Status::error("cannot write " + fullPath + ": " + std::strerror(errno));
    const size_t n = std::fwrite(data.data(), 1, data.size(), f);
    // fclose comes first in the condition so the file is closed even after a short fwrite; it also
    // reports errors that only surface when buffered data is flushed.
    const bool ok = std::fclose(f) == 0 && n == data.size();
    if (!ok) return Status::error("cannot write " + fullPath + ": short write");
    return Status::ok();
}

bool FileUtils::removeFile(const std::string& fullPath) const {
    return ::unlink(fullPath.c_str()) == 0;
}

std::string FileUtils::getWritablePath() const {
    std::string path;
    {
        // The lock covers only the choice of path, so folder creation and logging run without it.
        std::lock_guard<std::mutex> lock(m_mutex);
        path = m_writable.empty() ? defaultWritablePath() : m_writable;
    }
    if (path.back() != '/') path += '/';
    if (!createDirectory(path))
        logWarnOnce("writable:" + path, "cannot create writable folder %s", path.c_str());
    return path;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_writable = path;
}

// Makes one folder per slash, parents first: "/a/b/" tries "/a", "/a/b" and "/a/b/", and the
// repeat ends harmlessly in EEXIST.
bool FileUtils::createDirectory(const std::string& path) {
    if (path.empty()) return false;
    std::string cur;
    size_t pos = 0;
    while (pos != std::string::npos) {
        size_t next = path.find('/', pos + 1);
        cur = path.substr(0, next);
        if (!cur.empty() && cur != "/") {
            if (::mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
        pos = next;
    }
    // EEXIST is also what mkdir reports when a regular file has the name, so the final stat
    // confirms that a folder is really there.
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string FileUtils::directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace eng
