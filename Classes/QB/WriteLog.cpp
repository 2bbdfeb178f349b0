#include "WriteLog.h"

#include <android/log.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <mutex>
#include <string>

// Recomputed under the lock whenever the log's state changes (updateIdle).
std::atomic<bool> g_writeLogIdle{false};

namespace {

const char kLogTag[] = "DDZ";
const char kLogFileName[] = "/ddzlogfile.log";
#if defined(__ANDROID__)
const char kDefaultLogFolder[] = "/sdcard/voskgameLog";
#else
const char kDefaultLogFolder[] = "";
#endif

constexpr size_t kLineSize = 1024;  // at most 1023 characters and the end mark
constexpr size_t kFileBlock = 1 << 16;

void quietLogger(const struct __android_logger_data*, const char*) {}

struct LogState {
    std::mutex mutex;
    std::string folder = kDefaultLogFolder;
    int fd = -1;
    bool fileTried = false;  // one attempt per folder: a failed folder is not retried per line
    bool sinkChosen = false;
    bool stderrWanted = false;
    bool stderrForced = false;  // set by SetWriteLogToStderr, wins over the environment
    bool closed = false;        // process exit: never reopen (and so empty) the file again
    bool quiet = false;         // our own quiet logger is installed: the system log takes nothing
    // Lines are formatted straight into this buffer and reach the file in whole blocks; the
    // record store flushes at every save point. One spare line keeps room for the next.
    size_t used = 0;
    char buffer[kFileBlock + kLineSize];

    ~LogState() {
        std::lock_guard<std::mutex> lock(mutex);
        closeFile();
        closed = true;
    }

    void flushFile() {
        size_t done = 0;
        while (fd >= 0 && done < used) {
            const ssize_t n = ::write(fd, buffer + done, used - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;  // a full or failing disk loses the block, as the game goes on
            done += size_t(n);
        }
        used = 0;
    }

    void closeFile() {
        flushFile();
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

    void chooseSink() {
        if (sinkChosen) return;
        sinkChosen = true;
#if !defined(__ANDROID__)
        if (!stderrForced) {
            const char* env = std::getenv("DDZ_LOG_STDERR");
            stderrWanted = env != nullptr && std::strcmp(env, "1") == 0;
        }
        __android_log_set_logger(stderrWanted ? __android_log_stderr_logger : quietLogger);
        __android_log_set_minimum_priority(ANDROID_LOG_VERBOSE);
        quiet = !stderrWanted;
#endif
    }

    // Whether the system log would keep a line: liblog drops lines below its minimum
    // priority before they reach the logger, and the quiet logger drops the rest.
    bool systemTakes() const {
        return !quiet && __android_log_is_loggable(ANDROID_LOG_DEBUG, kLogTag, ANDROID_LOG_VERBOSE);
    }

    void openFile() {
        fileTried = true;
        if (folder.empty() || closed) return;
        if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
            __android_log_print(ANDROID_LOG_DEBUG, kLogTag, "Create dir failed! %d", errno);
        }
        const std::string path = folder + kLogFileName;
        unlink(path.c_str());
        fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) {
            __android_log_print(ANDROID_LOG_DEBUG, kLogTag, "CreateLogFile failed! %d", errno);
            return;
        }
        used = 0;
        __android_log_print(ANDROID_LOG_DEBUG, kLogTag, "CreateLogFile sueeess!");
    }
};

LogState& state() {
    static LogState s;
    return s;
}

// Idle while the system log is quiet and there is no file to write (no folder, or its one
// attempt failed): WriteLog then skips the call and WriteLogLine the lock.
void updateIdle(LogState& s) {
    const bool noFile = s.closed || s.folder.empty() || (s.fileTried && s.fd < 0);
    g_writeLogIdle.store(s.sinkChosen && !s.systemTakes() && noFile, std::memory_order_relaxed);
}

// The formats of the match engine are nearly all plain %d and %s: those are written here
// with the bytes vsnprintf would give, without its per-call stream set-up. Returns the
// length, or -1 at any other conversion (flags, width, precision, length, other letters),
// which the caller hands to vsnprintf instead.
int formatPlain(char* line, const char* format, va_list args) {
    char* out = line;
    char* const end = line + kLineSize - 1;
    const char* f = format;
    while (out < end) {
        const char* mark = strchrnul(f, '%');
        const size_t room = size_t(end - out);
        const size_t run = size_t(mark - f) < room ? size_t(mark - f) : room;
        std::memcpy(out, f, run);
        out += run;
        if (*mark == 0 || out == end) break;
        const char conversion = mark[1];
        f = mark + 2;
        if (conversion == 's') {
            const char* text = va_arg(args, const char*);
            if (text == nullptr) text = "(null)";
            const size_t n = strnlen(text, size_t(end - out));
            std::memcpy(out, text, n);
            out += n;
        } else if (conversion == 'd') {
            const int v = va_arg(args, int);
            unsigned u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
            char digits[12];
            int k = 0;
            do {
                digits[k++] = static_cast<char>('0' + u % 10);
                u /= 10;
            } while (u != 0);
            if (v < 0) digits[k++] = '-';
            while (k > 0 && out < end) *out++ = digits[--k];
        } else if (conversion == '%') {
            *out++ = '%';
        } else {
            return -1;
        }
    }
    *out = 0;
    return static_cast<int>(out - line);
}

}  // namespace

void WriteLogLine(const char* format, ...) {
    if (format == nullptr || g_writeLogIdle.load(std::memory_order_relaxed)) return;
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.chooseSink();
    const bool toSystem = s.systemTakes();
    if (!toSystem) {
        // Nothing reaches the system log, so opening the file first changes nothing there.
        if (!s.fileTried) s.openFile();
        updateIdle(s);
        if (s.fd < 0) return;
    }

    // Formatted in place at the end of the file buffer when the file is open (no copy).
    char stackLine[kLineSize];
    if (s.fd >= 0 && s.used > kFileBlock) s.flushFile();
    char* line = s.fd >= 0 ? s.buffer + s.used : stackLine;
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    int n = formatPlain(line, format, args);
    if (n < 0) {
        n = std::vsnprintf(line, kLineSize, format, again);
        if (n > int(kLineSize) - 1) n = int(kLineSize) - 1;
    }
    va_end(again);
    va_end(args);
    if (n < 0) return;

    if (toSystem) __android_log_write(ANDROID_LOG_DEBUG, kLogTag, line);
    if (!s.fileTried) {
        // The first line of a folder: the file is created only after the system log took
        // the line (the line waits in stackLine, the file being closed until now).
        s.openFile();
        if (s.fd >= 0) std::memcpy(s.buffer + s.used, line, size_t(n));
        updateIdle(s);
    }
    if (s.fd >= 0) s.used += size_t(n);
}

bool WriteLogWanted() {
    if (g_writeLogIdle.load(std::memory_order_relaxed)) return false;
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.chooseSink();
    if (s.systemTakes()) return true;
    return s.fileTried ? s.fd >= 0 : !s.folder.empty() && !s.closed;
}

void SetWriteLogFolder(const char* folder) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    const std::string wanted = folder != nullptr ? folder : "";
    if (wanted == s.folder && (s.fd >= 0 || !s.fileTried)) return;
    s.closeFile();
    s.folder = wanted;
    s.fileTried = false;
    updateIdle(s);
}

const char* GetWriteLogFolder() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.folder.c_str();
}

void SetWriteLogToStderr(bool on) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.stderrForced = true;
    s.stderrWanted = on;
    s.sinkChosen = false;
    s.chooseSink();
    updateIdle(s);
}

void FlushWriteLog() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.flushFile();
}

void CloseWriteLog() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.closeFile();
    s.fileTried = false;
    updateIdle(s);
}
