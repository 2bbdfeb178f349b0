#pragma once
// HttpClient: requests performed with libcurl on the client's worker thread; the response
// callback runs on the game thread at the start of a frame. A request handed to send() is
// given to the worker at the start of the next frame, so time-outs set right after send()
// still govern it. Callbacks must not capture raw pointers to nodes that may be gone: use a
// NodeRef. destroyInstance() aborts what is in flight (its callbacks never run).

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng {

struct HttpResponse;

class HttpRequest {
public:
    enum class Type { Get, Post, Put, Delete };
    using Callback = std::function<void(const HttpResponse&)>;
    static std::shared_ptr<HttpRequest> create() { return std::make_shared<HttpRequest>(); }

    void setRequestType(Type t) { m_type = t; }
    Type getRequestType() const { return m_type; }
    void setUrl(const std::string& url) { m_url = url; }
    const std::string& getUrl() const { return m_url; }
    void setRequestData(const std::string& body) { m_body = body; }
    const std::string& getRequestData() const { return m_body; }
    void setHeaders(const std::vector<std::string>& headers) { m_headers = headers; }
    const std::vector<std::string>& getHeaders() const { return m_headers; }
    void setTag(const std::string& tag) { m_tag = tag; }
    const std::string& getTag() const { return m_tag; }
    void setResponseCallback(Callback cb) { m_callback = std::move(cb); }
    const Callback& getResponseCallback() const { return m_callback; }
    // Largest body accepted, in bytes (0: no limit). A longer reply is cut off as it arrives
    // and fails with an empty body, so a hostile server cannot grow memory without bound.
    void setMaxResponseBytes(std::size_t bytes) { m_maxResponseBytes = bytes; }
    std::size_t getMaxResponseBytes() const { return m_maxResponseBytes; }

private:
    Type m_type = Type::Get;
    std::string m_url, m_body, m_tag;
    std::vector<std::string> m_headers;
    Callback m_callback;
    std::size_t m_maxResponseBytes = 0;
};

struct HttpResponse {
    std::shared_ptr<HttpRequest> request;
    bool succeed = false;     // transfer done and status 2xx
    long responseCode = 0;    // HTTP status, 0 when no reply
    std::string data;         // body bytes
    std::string errorBuffer;  // curl's error text when the transfer failed
    bool isSucceed() const { return succeed; }
    long getResponseCode() const { return responseCode; }
    const std::string& getResponseData() const { return data; }
};

class HttpClient {
public:
    // The shared client (created on first use).
    static HttpClient& getInstance();
    // Discards the shared client; the next getInstance() makes a fresh one.
    static void destroyInstance();

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Queues a request (performed on the worker after the current frame).
    void send(std::shared_ptr<HttpRequest> request);
    // Seconds allowed to connect (default 30) and for the whole transfer (default 60).
    void setTimeoutForConnect(int seconds) { m_connectTimeout = seconds; }
    int getTimeoutForConnect() const { return m_connectTimeout; }
    void setTimeoutForRead(int seconds) { m_readTimeout = seconds; }
    int getTimeoutForRead() const { return m_readTimeout; }
    // Requests not yet answered on the game thread.
    int pendingRequests() const;

private:
    struct Core;
    void handOver(std::shared_ptr<HttpRequest> request);
    std::shared_ptr<Core> m_core;
    int m_connectTimeout = 30;
    int m_readTimeout = 60;
};

}  // namespace eng
