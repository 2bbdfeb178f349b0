#pragma once
// An external arena player: a program started without a shell, spoken to in JSON lines on
// its stdin and stdout. Every wait is bounded: a reply must come within the timeout and fit
// in kMaxReply bytes; a program that exits, stalls or floods is reported, never waited on.

#include <sys/types.h>

#include <string>
#include <vector>

class AgentProcess {
public:
    static constexpr size_t kMaxReply = 64 * 1024;

    AgentProcess() = default;
    ~AgentProcess() { stop(); }
    AgentProcess(const AgentProcess&) = delete;
    AgentProcess& operator=(const AgentProcess&) = delete;

    // `command` is split at blanks into the program and its arguments, exactly as typed;
    // the program is looked up on PATH. False with a message when it cannot be started.
    bool start(const std::string& command, std::string& error);
    bool running() const { return m_pid > 0; }

    enum class Reply { Ok, Timeout, Exited, TooLong, WriteFailed };
    // Sends one line and waits for one reply line (without its line end). Lines the program
    // printed before the request are dropped.
    Reply exchange(const std::string& line, std::string& reply, int timeoutMs);
    // Sends one line that wants no reply; false when the program cannot take it now.
    bool notify(const std::string& line, int timeoutMs);
    // Closes its input, gives it a moment to end, then ends it.
    void stop();

    static const char* describe(Reply r);

private:
    bool writeAll(const std::string& data, int timeoutMs);

    pid_t m_pid = -1;
    int m_in = -1;   // the program's stdin
    int m_out = -1;  // the program's stdout
    std::string m_buffer;
};

// The program and its arguments of a typed command (split at blanks; no quoting).
std::vector<std::string> splitCommand(const std::string& command);
