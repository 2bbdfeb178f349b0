#pragma once
// The remote-switch server: answers GET /brenic/get_brenic_probability.php with the arranged-deal
// frequency reply. Operators serve a JSON file (re-read on every request, so edits take effect at
// once); tests set the reply, the status, or hold replies back to provoke client time-outs.
// Runs its listener on its own thread; the setters may be called from any thread.

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace switchserver {

inline constexpr const char* kFrequencyPath = "/brenic/get_brenic_probability.php";
// A reply file above this size is refused (500) rather than read.
inline constexpr std::size_t kMaxFileBytes = 1 << 20;

class SwitchServer {
public:
    SwitchServer();
    ~SwitchServer();
    SwitchServer(const SwitchServer&) = delete;
    SwitchServer& operator=(const SwitchServer&) = delete;

    // Listens on host:port (port 0 picks a free one); false when the address cannot be bound.
    bool start(const std::string& host, int port);
    // Stops listening and releases held replies; safe to call twice.
    void stop();
    int port() const { return m_port; }
    // Number of frequency requests answered or being answered.
    int requestCount() const;

    // Serve this file's content (read per request).
    void serveFile(const std::string& path);
    // Serve this body (replaces the file).
    void serveBody(const std::string& body);
    // Answer with this HTTP status (200 by default).
    void setStatus(int status);
    // While held, requests wait without an answer (until released or the server stops).
    void setHold(bool hold);

private:
    struct Reply {
        int status;
        std::string body;
    };
    Reply makeReply();

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;

    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    std::optional<std::string> m_file;
    std::string m_body;
    int m_status = 200;
    bool m_hold = false;
    bool m_stopping = false;
    int m_requests = 0;
};

}  // namespace switchserver
