/*
 * Creates a uniquely named folder in the constructor and deletes its whole tree in the destructor.
 * The path is stored only once mkdtemp has succeeded, so a failed construction leaves nothing to
 * remove.
 */
#include "temp_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace tempdir {

TempDir::TempDir(std::string_view prefix, const std::filesystem::path& parent) {
    // A prefix such as "a/b" would put the new folder inside a subfolder "a" instead of directly
    // under the parent.
    if (prefix.find('/') != std::string_view::npos) {
        throw std::runtime_error("temporary folder prefix holds a '/': " + std::string(prefix));
    }
    // temp_directory_path throws when $TMPDIR names no folder.
    const std::filesystem::path base =
        parent.empty() ? std::filesystem::temp_directory_path() : parent;
    const std::string pattern = (base / (std::string(prefix) + "XXXXXX")).string();
    // mkdtemp writes the final name over the six X's, so it needs a writable, null-terminated
    // copy.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr) {
        // Saved first, since building the message may change errno.
        const int err = errno;
        throw std::runtime_error("cannot make a temporary folder " + pattern + ": " +
                                 std::strerror(err));
    }
    m_path = buf.data();
}

TempDir::~TempDir() {
    std::error_code ec;
    // Tests take rights away to provoke failures; give them back so everything goes.
    for (auto it = std::filesystem::recursive_directory_iterator(
             m_path, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // is_directory() follows links, so without the second test a link could change rights on a
        // folder outside this tree.
        if (it->is_directory(ec) && !it->is_symlink(ec)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        }
    }
    ec.clear();
    // The walk yields only what lies below m_path, so the folder itself needs its own call.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
}

}  // namespace tempdir
