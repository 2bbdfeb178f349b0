#pragma once
// A file layer over the default SQLite one that makes writes fail the way a small or failing
// disk does, without a mount: registered as the default while it lives, so the record's own
// connection goes through it.
//   - capacity: the files' total size may not grow beyond it (a small file system);
//   - write budget: once this many bytes have been written every further write fails.
// Either fails with the chosen error (SQLITE_FULL unless set). The shared-memory index of the
// write-ahead log is mapped memory, not writes, and is not counted.
// Sleeps (a connection waiting for a lock) return at once: they are added up and may run a
// hook, so a test can release a lock while a save waits for it without any thread.

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

class BudgetVfs {
public:
    static constexpr int64_t kUnlimited = -1;

    BudgetVfs() {
        if (s_real == nullptr) s_real = sqlite3_vfs_find(nullptr);
        s_state = State{};
        m_vfs.iVersion = 2;
        m_vfs.szOsFile = int(sizeof(File)) + s_real->szOsFile;
        m_vfs.mxPathname = s_real->mxPathname;
        m_vfs.zName = "ddz-budget";
        m_vfs.xOpen = &open;
        m_vfs.xDelete = &remove;
        m_vfs.xAccess = [](sqlite3_vfs*, const char* n, int f, int* out) {
            return s_real->xAccess(s_real, n, f, out);
        };
        m_vfs.xFullPathname = [](sqlite3_vfs*, const char* n, int size, char* out) {
            return s_real->xFullPathname(s_real, n, size, out);
        };
        m_vfs.xDlOpen = [](sqlite3_vfs*, const char* n) { return s_real->xDlOpen(s_real, n); };
        m_vfs.xDlError = [](sqlite3_vfs*, int n, char* out) { s_real->xDlError(s_real, n, out); };
        m_vfs.xDlSym = [](sqlite3_vfs*, void* h, const char* n) {
            return s_real->xDlSym(s_real, h, n);
        };
        m_vfs.xDlClose = [](sqlite3_vfs*, void* h) { s_real->xDlClose(s_real, h); };
        m_vfs.xRandomness = [](sqlite3_vfs*, int n, char* out) {
            return s_real->xRandomness(s_real, n, out);
        };
        m_vfs.xSleep = [](sqlite3_vfs*, int us) {
            s_state.sleptMicros += us;
            if (s_state.onSleep) s_state.onSleep();
            return us;
        };
        m_vfs.xCurrentTime = [](sqlite3_vfs*, double* t) {
            return s_real->xCurrentTime(s_real, t);
        };
        m_vfs.xGetLastError = [](sqlite3_vfs*, int n, char* out) {
            return s_real->xGetLastError(s_real, n, out);
        };
        m_vfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* t) {
            return s_real->xCurrentTimeInt64(s_real, t);
        };
        m_registered = sqlite3_vfs_register(&m_vfs, 1) == SQLITE_OK;
    }
    // The layer stays registered (as a plain pass-through) behind the default again: a
    // connection that outlives the test still uses it.
    ~BudgetVfs() {
        s_state.onSleep = nullptr;
        lift();
        if (m_registered) sqlite3_vfs_register(s_real, 1);
    }
    BudgetVfs(const BudgetVfs&) = delete;
    BudgetVfs& operator=(const BudgetVfs&) = delete;

    bool registered() const { return m_registered; }
    void setCapacity(int64_t bytes) { s_state.capacity = bytes; }
    void setWriteBudget(int64_t bytes) { s_state.writeBudget = bytes; }
    void setError(int code) { s_state.error = code; }
    void lift() {
        s_state.capacity = kUnlimited;
        s_state.writeBudget = kUnlimited;
    }
    // The files' total size as this layer has seen it, and one file's size by its full path.
    static int64_t used() {
        int64_t total = 0;
        for (const auto& entry : s_state.sizes) total += entry.second;
        return total;
    }
    static int64_t sizeOf(const std::string& path) {
        const auto it = s_state.sizes.find(path);
        return it == s_state.sizes.end() ? 0 : it->second;
    }
    static int failedWrites() { return s_state.failedWrites; }
    static int64_t sleptMicros() { return s_state.sleptMicros; }
    void onSleep(std::function<void()> hook) { s_state.onSleep = std::move(hook); }

private:
    struct State {
        int64_t capacity = kUnlimited;
        int64_t writeBudget = kUnlimited;
        int error = SQLITE_FULL;
        int failedWrites = 0;
        int64_t sleptMicros = 0;
        std::function<void()> onSleep;
        std::map<std::string, int64_t> sizes;  // by full path
    };
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        const char* name;  // valid until close (SQLite keeps it); null for nameless files
    };

    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
    static const char* name(sqlite3_file* f) { return reinterpret_cast<File*>(f)->name; }

    static int open(sqlite3_vfs*, sqlite3_filename zName, sqlite3_file* f, int flags,
                    int* outFlags) {
        File* file = reinterpret_cast<File*>(f);
        file->base.pMethods = nullptr;
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        file->name = zName;
        const int rc = s_real->xOpen(s_real, zName, file->real, flags, outFlags);
        if (rc != SQLITE_OK || file->real->pMethods == nullptr) return rc;
        if (zName != nullptr) {
            sqlite3_int64 size = 0;
            file->real->pMethods->xFileSize(file->real, &size);
            s_state.sizes[zName] = size;
        }
        file->base.pMethods = methods(file->real->pMethods->iVersion);
        return SQLITE_OK;
    }
    static int remove(sqlite3_vfs*, const char* zName, int syncDir) {
        const int rc = s_real->xDelete(s_real, zName, syncDir);
        if (rc == SQLITE_OK) s_state.sizes.erase(zName);
        return rc;
    }

    static int write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        const char* n = name(f);
        const int64_t size = n != nullptr ? sizeOf(n) : 0;
        const int64_t growth = offset + amount > size ? offset + amount - size : 0;
        if ((s_state.writeBudget != kUnlimited && amount > s_state.writeBudget) ||
            (s_state.capacity != kUnlimited && used() + growth > s_state.capacity)) {
            ++s_state.failedWrites;
            return s_state.error;
        }
        const int rc = real(f)->pMethods->xWrite(real(f), data, amount, offset);
        if (rc == SQLITE_OK) {
            if (s_state.writeBudget != kUnlimited) s_state.writeBudget -= amount;
            if (n != nullptr) s_state.sizes[n] = size + growth;
        }
        return rc;
    }
    static int truncate(sqlite3_file* f, sqlite3_int64 size) {
        const int rc = real(f)->pMethods->xTruncate(real(f), size);
        const char* n = name(f);
        if (rc == SQLITE_OK && n != nullptr && sizeOf(n) > size) s_state.sizes[n] = size;
        return rc;
    }

    static const sqlite3_io_methods* methods(int version) {
        static sqlite3_io_methods m[4];
        sqlite3_io_methods& io = m[version < 1 ? 1 : version > 3 ? 3 : version];
        io.iVersion = version < 1 ? 1 : version > 3 ? 3 : version;
        io.xClose = [](sqlite3_file* f) {
            const int rc = real(f)->pMethods->xClose(real(f));
            f->pMethods = nullptr;
            return rc;
        };
        io.xRead = [](sqlite3_file* f, void* d, int n, sqlite3_int64 o) {
            return real(f)->pMethods->xRead(real(f), d, n, o);
        };
        io.xWrite = &write;
        io.xTruncate = &truncate;
        io.xSync = [](sqlite3_file* f, int flags) {
            return real(f)->pMethods->xSync(real(f), flags);
        };
        io.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) {
            return real(f)->pMethods->xFileSize(real(f), s);
        };
        io.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
        io.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
        io.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return real(f)->pMethods->xCheckReservedLock(real(f), out);
        };
        io.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return real(f)->pMethods->xFileControl(real(f), op, arg);
        };
        io.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
        io.xDeviceCharacteristics = [](sqlite3_file* f) {
            return real(f)->pMethods->xDeviceCharacteristics(real(f));
        };
        io.xShmMap = [](sqlite3_file* f, int pg, int size, int extend, void volatile** out) {
            return real(f)->pMethods->xShmMap(real(f), pg, size, extend, out);
        };
        io.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
        };
        io.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
        io.xShmUnmap = [](sqlite3_file* f, int del) {
            return real(f)->pMethods->xShmUnmap(real(f), del);
        };
        io.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** out) {
            return real(f)->pMethods->xFetch(real(f), o, n, out);
        };
        io.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
            return real(f)->pMethods->xUnfetch(real(f), o, p);
        };
        return &io;
    }

    static sqlite3_vfs* s_real;
    static State s_state;
    static sqlite3_vfs m_vfs;
    bool m_registered = false;
};

inline sqlite3_vfs* BudgetVfs::s_real = nullptr;
inline BudgetVfs::State BudgetVfs::s_state;
inline sqlite3_vfs BudgetVfs::m_vfs{};
