#pragma once
// A fresh, empty folder that is removed with everything in it when the object goes. Used by
// the tests, the benchmarks, the fuzz targets and the tools; not by the game itself.

#include <filesystem>
#include <string>
#include <string_view>

namespace tempdir {

class TempDir {
public:
    // Makes <parent>/<prefix>XXXXXX with mkdtemp; the parent defaults to the system's
    // temporary folder ($TMPDIR or /tmp). Throws std::runtime_error when the folder cannot be
    // made. It never falls back to an existing folder: the destructor removes the folder's
    // whole contents, so it may only ever own one it created itself.
    explicit TempDir(std::string_view prefix = "ddz-", const std::filesystem::path& parent = {});
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // The folder with a trailing "/".
    std::string str() const { return m_path.string() + "/"; }
    // A name inside the folder.
    std::string file(std::string_view name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

}  // namespace tempdir
