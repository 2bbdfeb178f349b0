/*
 * Runs an HTTP listener on its own thread and builds each reply from state the setters can change
 * meanwhile. Each request passes through makeReply(), which waits while replies are held, then
 * answers from the file or the fixed body. One mutex guards that state, and a condition variable
 * wakes held requests when the hold ends or the server stops.
 */
#include "switch_server.h"

#include <httplib.h>

#include <chrono>
#include <fstream>

namespace switchserver {

SwitchServer::SwitchServer() = default;

SwitchServer::~SwitchServer() { stop(); }

bool SwitchServer::start(const std::string& host, int port) {
    if (m_server) return false;
    m_server = std::make_unique<httplib::Server>();
    // The handler runs on httplib's threads and uses this object, so stop() joins the listener
    // before the members go.
    m_server->Get(kFrequencyPath, [this](const httplib::Request&, httplib::Response& res) {
        Reply r = makeReply();
        res.status = r.status;
        res.set_content(r.body, "application/json");
    });
    if (port == 0) {
        m_port = m_server->bind_to_any_port(host.c_str());
    } else {
        // Failure becomes -1, as bind_to_any_port() reports it, so one test covers both branches.
        m_port = m_server->bind_to_port(host.c_str(), port) ? port : -1;
    }
    if (m_port <= 0) {
        m_server.reset();
        return false;
    }
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // A stop() before the listener runs would be lost and leave it blocked for good.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!m_server->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    return m_server->is_running();
}

void SwitchServer::stop() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set and announced before the join: a request still waiting in makeReply() would
        // otherwise keep the listener from finishing.
        m_stopping = true;
    }
    m_released.notify_all();
    if (m_server) m_server->stop();
    if (m_thread.joinable()) m_thread.join();
    m_server.reset();
}

int SwitchServer::requestCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

void SwitchServer::serveFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_file = path;
}

void SwitchServer::serveBody(const std::string& body) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // An empty m_file is what makes makeReply() choose m_body.
    m_file.reset();
    m_body = body;
}

void SwitchServer::setStatus(int status) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_status = status;
}

void SwitchServer::setHold(bool hold) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_hold = hold;
    }
    m_released.notify_all();
}

SwitchServer::Reply SwitchServer::makeReply() {
    std::unique_lock<std::mutex> lock(m_mutex);
    ++m_requests;
    // Waiting gives up the mutex, so setters and requestCount() still work while requests are
    // held.
    m_released.wait(lock, [this] { return !m_hold || m_stopping; });
    if (m_stopping) return {503, ""};
    if (!m_file) return {m_status, m_body};

    std::ifstream in(*m_file, std::ios::binary);
    if (!in) return {500, ""};
    std::string body;
    char chunk[4096];
    // The last, partial chunk makes read() fail but leaves a count: 5000 bytes arrive as 4096,
    // then 904, then 0 ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        body.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (body.size() > kMaxFileBytes) return {500, ""};
    }
    return {m_status, body};
}

}  // namespace switchserver
