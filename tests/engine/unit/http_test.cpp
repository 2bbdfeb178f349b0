// The HTTP client against a real server on loopback: replies arrive on the game thread.

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>

#include "engine_fixture.h"

using namespace eng;

// Sends requests through the HTTP client to a small server that runs on its own thread on a free
// loopback port. Replies are delivered only while frames run, so the tests step the director until
// the callback has fired and check that it ran on their own thread. The server's routes cover
// plain replies, error codes, bodies of a chosen size and a reply that is held back. Teardown must
// let the held handlers go before it stops the server and joins its thread.
class Http : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_server.Get("/ok", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("{\"a\":1}", "application/json");
        });
        m_server.Get("/missing", [](const httplib::Request&, httplib::Response& r) {
            r.status = 404;
            r.set_content("nope", "text/plain");
        });
        m_server.Get("/big", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string(5 * 1024 * 1024, 'x'), "application/octet-stream");
        });
        // n bytes with a declared length, or chunked (no length known up front).
        m_server.Get(R"(/bytes/(\d+))", [](const httplib::Request& q, httplib::Response& r) {
            // The size comes from the path, so /bytes/65537 answers with exactly that many bytes.
            r.set_content(std::string(std::stoul(q.matches[1]), 'b'), "text/plain");
        });
        m_server.Get(R"(/chunked/(\d+))", [](const httplib::Request& q, httplib::Response& r) {
            const std::size_t total = std::stoul(q.matches[1]);
            // The provider is called again and again and keeps its progress in the mutable
            // capture. It sends pieces of at most 1000 bytes: 65537 bytes go out as 65 full pieces
            // and one of 537. When all are sent, done() ends the body.
            r.set_chunked_content_provider(
                "text/plain",
                [total, sent = std::size_t(0)](std::size_t, httplib::DataSink& out) mutable {
                    if (sent == total) {
                        out.done();
                        return true;
                    }
                    const std::string piece(std::min<std::size_t>(1000, total - sent), 'c');
                    sent += piece.size();
                    return out.write(piece.data(), piece.size());
                });
        });
        m_server.Get("/empty",
                     [](const httplib::Request&, httplib::Response& r) { r.status = 204; });
        m_server.Get("/stall", [this](const httplib::Request&, httplib::Response& r) {
            std::unique_lock<std::mutex> lock(m_mutex);
            // The predicate covers both a wake-up without cause and a release that came before the
            // wait. The 20 s bound lets the handler end even if nobody releases it.
            m_release.wait_for(lock, std::chrono::seconds(20), [this] { return m_released; });
            r.set_content("late", "text/plain");
        });
        // Binding comes before the thread starts, so the port is known here and requests can be
        // addressed to it.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(m_port, 0);
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::yield();
        // Gives the director a running scene, which get() steps and the node test adds its layer
        // to.
        runScene();
    }
    // The order matters. A handler still waiting in /stall would hold up the join below, so it is
    // released first. The client goes before the server it talks to, and the base teardown comes
    // last because it destroys the director.
    void TearDown() override {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_released = true;
        }
        m_release.notify_all();
        HttpClient::destroyInstance();
        m_server.stop();
        // The thread is missing if setup failed at the port check. A started one must be joined,
        // since destroying a joinable std::thread ends the program.
        if (m_thread.joinable()) m_thread.join();
        EngineTest::TearDown();
    }

    std::string url(const std::string& path) {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

    // Sends a GET and runs frames until the reply arrives (real network time, bounded).
    HttpResponse get(const std::string& u, int connectTimeout = 10, int readTimeout = 60,
                     std::size_t maxBytes = 0) {
        HttpResponse got;
        bool done = false;
        std::thread::id ranOn;
        auto req = HttpRequest::create();
        req->setRequestType(HttpRequest::Type::Get);
        req->setUrl(u);
        // With the default of 0, the 5 MiB body of /big must still come through.
        req->setMaxResponseBytes(maxBytes);
        // Copies the reply out, as the caller reads it after the callback has returned, and notes
        // the thread for the check below.
        req->setResponseCallback([&](const HttpResponse& r) {
            got = r;
            done = true;
            ranOn = std::this_thread::get_id();
        });
        HttpClient& c = HttpClient::getInstance();
        c.send(req);
        c.setTimeoutForConnect(connectTimeout);  // set after sending: still governs this request
        c.setTimeoutForRead(readTimeout);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done && std::chrono::steady_clock::now() < deadline) {
            // A frame of zero length is enough to deliver a waiting reply and leaves the virtual
            // clock where it is.
            step(0);
            std::this_thread::yield();
        }
        EXPECT_TRUE(done) << u;
        EXPECT_EQ(ranOn, std::this_thread::get_id());
        return got;
    }

    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    std::mutex m_mutex;
    std::condition_variable m_release;
    // Guarded by m_mutex and never set back, so a /stall request that arrives after the release is
    // answered without waiting.
    bool m_released = false;
};

TEST_F(Http, SuccessErrorAndBodies) {
    HttpResponse ok = get(url("/ok"));
    EXPECT_TRUE(ok.isSucceed());
    EXPECT_EQ(ok.getResponseCode(), 200);
    EXPECT_EQ(ok.getResponseData(), "{\"a\":1}");

    HttpResponse missing = get(url("/missing"));
    // A reply did arrive, but its 404 counts as failure. The 204 further down counts as success
    // although it has no body.
    EXPECT_FALSE(missing.isSucceed());
    EXPECT_EQ(missing.getResponseCode(), 404);

    HttpResponse big = get(url("/big"));
    EXPECT_TRUE(big.isSucceed());
    EXPECT_EQ(big.getResponseData().size(), 5u * 1024 * 1024);

    HttpResponse empty = get(url("/empty"));
    EXPECT_TRUE(empty.isSucceed());
    EXPECT_TRUE(empty.getResponseData().empty());
}

TEST_F(Http, BodiesAboveTheLimitFailWhetherLengthIsDeclaredOrNot) {
    // The limit is inclusive: 65536 bytes fit and 65537 do not, both with a declared length and
    // when the size shows only as the chunks come in.
    constexpr std::size_t kCap = 64 * 1024;
    struct Case {
        const char* path;
        std::size_t bytes;
        bool fits;
    };
    const Case cases[] = {
        {"/bytes/", kCap, true},        {"/bytes/", kCap + 1, false},   {"/chunked/", kCap, true},
        {"/chunked/", kCap + 1, false}, {"/chunked/", 4 * kCap, false}, {"/bytes/", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + std::to_string(c.bytes));
        HttpResponse r = get(url(c.path + std::to_string(c.bytes)), 10, 60, kCap);
        EXPECT_EQ(r.isSucceed(), c.fits);
        if (c.fits) {
            EXPECT_EQ(r.getResponseData().size(), c.bytes);
        } else {
            EXPECT_TRUE(r.getResponseData().empty());  // nothing half read is handed on
            EXPECT_NE(r.errorBuffer.find("larger than"), std::string::npos) << r.errorBuffer;
        }
    }
}

TEST_F(Http, RefusedConnectionsAndTimeOutsFail) {
    // A port that was just free: nothing listens there.
    int closed = 0;
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        // The port field is zero, so the system picks a free port. The socket never listens and is
        // closed again, which leaves a number where connections are refused.
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        // Needed because bind does not write the chosen port back into the address.
        ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len), 0);
        closed = ntohs(a.sin_port);
        ::close(fd);
    }
    HttpResponse refused = get("http://127.0.0.1:" + std::to_string(closed) + "/x");
    EXPECT_FALSE(refused.isSucceed());
    // Zero stands for no HTTP reply at all, unlike the 404 above; the reason is in the error text.
    EXPECT_EQ(refused.getResponseCode(), 0);
    EXPECT_FALSE(refused.errorBuffer.empty());

    const auto start = std::chrono::steady_clock::now();
    // The read limit of 1 s runs against a handler that waits up to 20 s. Finishing in under 10 s
    // shows that the timeout ended the request and not the late reply.
    HttpResponse slow = get(url("/stall"), 10, 1);
    EXPECT_FALSE(slow.isSucceed());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST_F(Http, RepliesForAGoneNodeOrAGoneClientDoNotArrive) {
    Layer* layer = director().getRunningScene()->add(Layer::create());
    NodeRef<Layer> weak = layer->ref<Layer>();
    bool called = false, reached = false;
    auto req = HttpRequest::create();
    req->setUrl(url("/ok"));
    // The weak reference is captured by value, so the callback can ask it whether the layer still
    // exists instead of touching a raw pointer.
    req->setResponseCallback([&, weak](const HttpResponse&) {
        called = true;
        if (weak) reached = true;
    });
    HttpClient::getInstance().send(req);
    // Removed before any frame has run, so the reply cannot be delivered while the layer is still
    // in the scene.
    layer->removeFromParent();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!called && std::chrono::steady_clock::now() < deadline) {
        step(0);
        std::this_thread::yield();
    }
    // The client does call back for a request whose node is gone; it is the reference, now empty,
    // that keeps the callback away from the layer.
    EXPECT_TRUE(called);
    EXPECT_FALSE(reached);

    // Discarding the shared client: its pending request never calls back; a fresh client works.
    auto lost = HttpRequest::create();
    lost->setUrl(url("/stall"));
    lost->setResponseCallback(
        [](const HttpResponse&) { ADD_FAILURE() << "discarded client called back"; });
    // The server holds this reply back, so the request is sure to be pending when the client is
    // destroyed.
    HttpClient::getInstance().send(lost);
    step(0);
    HttpClient::destroyInstance();
    // Runs a frame in which a reply left in the queue would be delivered and fail the test.
    step(0);
    // The next use of getInstance() inside get() works with a new client, which must not be
    // affected by the discarded one.
    EXPECT_TRUE(get(url("/ok")).isSucceed());
}
