// External arena players as child processes with bounded waits.
#include "arena_agent.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

// Never returns a negative number, because poll would take that as waiting forever. The steady
// clock keeps deadlines unaffected by changes to the system time.
int msLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

}  // namespace

// Splits at blanks and tabs only. Quotes have no special meaning, so an argument cannot contain a
// blank.
std::vector<std::string> splitCommand(const std::string& command) {
    std::vector<std::string> words;
    std::string w;
    for (char c : command) {
        if (c == ' ' || c == '\t') {
            if (!w.empty()) words.push_back(w);
            w.clear();
        } else {
            w += c;
        }
    }
    if (!w.empty()) words.push_back(w);
    return words;
}

// Ends any earlier child, then starts the new one with pipes on its standard input and output. A
// third pipe reports whether the program could be executed, so a wrong path fails here and not at
// the first request.
bool AgentProcess::start(const std::string& command, std::string& error) {
    stop();
    std::vector<std::string> words = splitCommand(command);
    if (words.empty()) {
        error = "no program given after cmd:";
        return false;
    }
    int toChild[2], fromChild[2], status[2];
    if (pipe(toChild) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    if (pipe(fromChild) != 0 || pipe(status) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        close(toChild[0]);
        close(toChild[1]);
        return false;
    }
    // A successful exec closes this end, and the parent then reads end of file. A failed exec
    // leaves it open for the child to send its errno.
    fcntl(status[1], F_SETFD, FD_CLOEXEC);
    const pid_t pid = fork();
    if (pid < 0) {
        error = std::string("fork: ") + std::strerror(errno);
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1], status[0], status[1]})
            close(fd);
        return false;
    }
    if (pid == 0) {
        dup2(toChild[0], 0);
        dup2(fromChild[1], 1);
        // Any copy left open would keep a pipe alive: the child would hold a write end of its own
        // input and never see it end.
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1], status[0]}) close(fd);
        // An ignored signal stays ignored across exec, so the default is restored for the new
        // program.
        signal(SIGPIPE, SIG_DFL);
        std::vector<char*> argv;
        for (std::string& s : words) argv.push_back(s.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Tell the parent why the program did not start.
        const int e = errno;
        ssize_t ignored = write(status[1], &e, sizeof e);
        (void)ignored;
        // Unlike exit, this skips the exit handlers and the buffered output that fork copied from
        // the parent.
        _exit(127);
    }
    // The parent must drop its copies of the child's ends before the read below. With status[1]
    // still open here, that read would never see end of file.
    close(toChild[0]);
    close(fromChild[1]);
    close(status[1]);
    int e = 0;
    ssize_t got;
    do {
        got = read(status[0], &e, sizeof e);
    } while (got < 0 && errno == EINTR);
    close(status[0]);
    if (got == sizeof e) {
        error = "cannot start '" + words[0] + "': " + std::strerror(e);
        close(toChild[1]);
        close(fromChild[0]);
        // Collects the failed child so that it doesn't remain as a zombie.
        waitpid(pid, nullptr, 0);
        return false;
    }
    m_pid = pid;
    m_in = toChild[1];
    m_out = fromChild[0];
    // With non-blocking ends, all waiting happens in poll, where the deadline applies.
    fcntl(m_in, F_SETFL, O_NONBLOCK);
    fcntl(m_out, F_SETFL, O_NONBLOCK);
    m_buffer.clear();
    return true;
}

// The timeout covers the whole text, not each write. Partial writes are normal on a full pipe, so
// done records the progress and poll waits for room.
bool AgentProcess::writeAll(const std::string& data, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t w = write(m_in, data.data() + done, data.size() - done);
        if (w > 0) {
            done += static_cast<size_t>(w);
            continue;
        }
        if (w < 0 && errno != EAGAIN && errno != EINTR) return false;
        pollfd p{m_in, POLLOUT, 0};
        const int left = msLeft(deadline);
        if (left == 0 || poll(&p, 1, left) <= 0) return false;
        if (p.revents & (POLLERR | POLLHUP)) return false;
    }
    return true;
}

// For lines that expect no answer. Anything the child prints in response is discarded by the next
// exchange.
bool AgentProcess::notify(const std::string& line, int timeoutMs) {
    return running() && writeAll(line + "\n", timeoutMs);
}

AgentProcess::Reply AgentProcess::exchange(const std::string& line, std::string& reply,
                                           int timeoutMs) {
    reply.clear();
    if (!running()) return Reply::Exited;
    // Whatever it printed unasked is not an answer to this request.
    char buf[65536];
    // Reads until the pipe is empty or closed. The limit makes this loop end even when the child
    // never stops printing.
    size_t drained = 0;
    for (;;) {
        const ssize_t got = read(m_out, buf, sizeof buf);
        if (got <= 0) break;
        drained += static_cast<size_t>(got);
        if (drained > 16 * kMaxReply) return Reply::TooLong;  // it floods faster than we read
    }
    m_buffer.clear();
    // The clock starts before the write, so sending uses up part of the same allowance: if 300 of
    // 1000 ms go on writing, about 700 remain for the answer.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    if (!writeAll(line + "\n", timeoutMs)) return Reply::WriteFailed;
    for (;;) {
        const size_t nl = m_buffer.find('\n');
        if (nl != std::string::npos) {
            reply = m_buffer.substr(0, nl);
            if (!reply.empty() && reply.back() == '\r') reply.pop_back();
            m_buffer.erase(0, nl + 1);
            return Reply::Ok;
        }
        // Tested after the search for a line end, so a complete line is returned even if the last
        // read took the buffer past the limit.
        if (m_buffer.size() > kMaxReply) {
            m_buffer.clear();
            return Reply::TooLong;
        }
        pollfd p{m_out, POLLIN, 0};
        const int left = msLeft(deadline);
        if (left == 0) return Reply::Timeout;
        const int r = poll(&p, 1, left);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return Reply::Timeout;
        const ssize_t got = read(m_out, buf, sizeof buf);
        if (got > 0) {
            // An answer may arrive in pieces; they collect here until a line end turns up.
            m_buffer.append(buf, static_cast<size_t>(got));
        } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
            return Reply::Exited;
        }
    }
}

// Does nothing without a child, so calling it twice is harmless. The child gets about 50 x 10 ms
// to end by itself, then 20 x 10 ms after SIGTERM. Its output stays open meanwhile, so a last
// message doesn't hit a closed pipe.
void AgentProcess::stop() {
    if (m_pid <= 0) return;
    if (m_in >= 0) close(m_in);
    m_in = -1;
    // A moment to end on its own after its input closes, then the signals.
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 50 && !ended; ++i) {
        ended = waitpid(m_pid, &status, WNOHANG) == m_pid;
        if (!ended) usleep(10000);
    }
    if (!ended) {
        kill(m_pid, SIGTERM);
        for (int i = 0; i < 20 && !ended; ++i) {
            ended = waitpid(m_pid, &status, WNOHANG) == m_pid;
            if (!ended) usleep(10000);
        }
    }
    if (!ended) {
        // SIGKILL cannot be caught or ignored, so this wait can go without a time limit.
        kill(m_pid, SIGKILL);
        waitpid(m_pid, &status, 0);
    }
    if (m_out >= 0) close(m_out);
    m_out = -1;
    m_pid = -1;
}

const char* AgentProcess::describe(Reply r) {
    switch (r) {
        case Reply::Ok:
            return "answered";
        case Reply::Timeout:
            return "gave no answer in time";
        case Reply::Exited:
            return "ended";
        case Reply::TooLong:
            // The size is spelled out in the text and does not follow kMaxReply by itself.
            return "printed more than 64 KiB without a line end";
        case Reply::WriteFailed:
            return "does not read its input";
    }
    return "?";
}
