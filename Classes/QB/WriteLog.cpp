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
#include <mutex>
#include <string>

namespace {

const char kLogTag[] = "DDZ";
const char kLogFileName[] = "/ddzlogfile.log";
#if defined(__ANDROID__)
const char kDefaultLogFolder[] = "/sdcard/voskgameLog";
#else
const char kDefaultLogFolder[] = "";
#endif

void quietLogger(const struct __android_logger_data*, const char*) {}

struct LogState {
    std::mutex mutex;
    std::string folder = kDefaultLogFolder;
    FILE* file = nullptr;
    bool fileTried = false;  // one attempt per folder: a failed folder is not retried per line
    bool sinkChosen = false;
    bool stderrWanted = false;
    bool stderrForced = false;  // set by SetWriteLogToStderr, wins over the environment
    bool closed = false;        // process exit: never reopen (and so empty) the file again

    ~LogState() {
        std::lock_guard<std::mutex> lock(mutex);
        closeFile();
        closed = true;
    }

    void closeFile() {
        if (file != nullptr) std::fclose(file);
        file = nullptr;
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
#endif
    }

    void openFile() {
        fileTried = true;
        if (folder.empty() || closed) return;
        if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
            __android_log_print(ANDROID_LOG_DEBUG, kLogTag, "Create dir failed! %d", errno);
        }
        const std::string path = folder + kLogFileName;
        unlink(path.c_str());
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) {
            __android_log_print(ANDROID_LOG_DEBUG, kLogTag, "CreateLogFile failed! %d", errno);
            return;
        }
        file = fdopen(fd, "w");
        if (file == nullptr) {
            __android_log_print(ANDROID_LOG_DEBUG, kLogTag, "CreateLogFile failed! %d", errno);
            close(fd);
            return;
        }
        // Whole blocks reach the file; the record store flushes at every save point.
        std::setvbuf(file, nullptr, _IOFBF, 1 << 16);
        __android_log_print(ANDROID_LOG_DEBUG, kLogTag, "CreateLogFile sueeess!");
    }
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

void WriteLog(const char* format, ...) {
    if (format == nullptr) return;
    char line[1024];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n < 0) return;
    const size_t length = size_t(n) < sizeof line ? size_t(n) : sizeof line - 1;

    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.chooseSink();
    __android_log_print(ANDROID_LOG_DEBUG, kLogTag, "%s", line);
    if (!s.fileTried) s.openFile();
    if (s.file != nullptr) std::fwrite(line, 1, length, s.file);
}

void SetWriteLogFolder(const char* folder) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    const std::string wanted = folder != nullptr ? folder : "";
    if (wanted == s.folder && (s.file != nullptr || !s.fileTried)) return;
    s.closeFile();
    s.folder = wanted;
    s.fileTried = false;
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
}

void FlushWriteLog() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.file != nullptr) std::fflush(s.file);
}

void CloseWriteLog() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.closeFile();
    s.fileTried = false;
}
