/*
 * Runs HTTP requests one at a time on a worker thread through libcurl and delivers each response
 * on the game thread. A request is queued for the game thread first, then handed to the worker
 * with the current time-outs, and its response comes back through the same queue. The state both
 * threads need sits in a shared Core; queued functions hold it weakly, so those that run after the
 * client is gone do nothing.
 */
#include "engine/net/http_client.h"

#include <curl/curl.h>

#include <atomic>

#include "engine/base/log.h"
#include "engine/director/director.h"

namespace eng {
namespace {

std::unique_ptr<HttpClient>& slot() {
    static std::unique_ptr<HttpClient> c;
    return c;
}

struct BodySink {
    std::string* data;
    std::size_t limit;  // 0: none
    bool overLimit = false;
};

// Returning a count other than the one received makes libcurl fail the transfer. The stored size
// never exceeds a set limit, so the subtraction cannot wrap: with a limit of 100 and 90 stored, 10
// more bytes fit and 11 do not. Exceptions must not pass through libcurl's C code, hence the
// catch.
size_t onBody(char* data, size_t size, size_t n, void* user) noexcept {
    auto* sink = static_cast<BodySink*>(user);
    const size_t bytes = size * n;
    // Chunked or lying replies carry no usable length, so the limit is checked as bytes come.
    if (sink->limit != 0 && bytes > sink->limit - sink->data->size()) {
        sink->overLimit = true;
        return 0;  // fails the transfer
    }
    try {
        sink->data->append(data, bytes);
        return bytes;
    } catch (...) {
        return 0;  // out of memory: fail the transfer
    }
}

}  // namespace

struct HttpClient::Core {
    std::mutex mutex;
    std::condition_variable wake;
    struct Job {
        std::shared_ptr<HttpRequest> request;
        // Copied at hand-over, so later changes to the client's time-outs leave queued jobs alone.
        // Both are passed to libcurl as seconds.
        int connectTimeout, readTimeout;
    };
    std::deque<Job> jobs;
    bool stop = false;
    // Atomic because a running transfer polls it without taking the mutex, which guards jobs and
    // stop.
    std::atomic<bool> aborted{false};
    // Counts a request from send until just before its callback, so it includes requests not yet
    // handed to the worker.
    std::atomic<int> pending{0};
    std::thread worker;

    // A non-zero result makes libcurl abort, so destroying the client need not wait for the
    // transfer's time-out.
    static int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) noexcept {
        return static_cast<Core*>(user)->aborted.load() ? 1 : 0;
    }

    void perform(const Job& job, const std::shared_ptr<Core>& self) {
        HttpResponse response;
        response.request = job.request;
        std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(),
                                                                 &curl_easy_cleanup);
        std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr,
                                                                            &curl_slist_free_all);
        char errbuf[CURL_ERROR_SIZE] = {0};
        const HttpRequest& r = *job.request;
        BodySink sink{&response.data, r.getMaxResponseBytes()};
        if (curl) {
            CURL* c = curl.get();
            curl_easy_setopt(c, CURLOPT_URL, r.getUrl().c_str());
            // Keeps libcurl from using signals for time-outs, which is not suitable off the main
            // thread.
            curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(job.connectTimeout));
            // Limits the whole transfer, connecting included, not the gap between two reads.
            curl_easy_setopt(c, CURLOPT_TIMEOUT, long(job.readTimeout));
            curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &onBody);
            curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
            // A declared length above the limit is refused before any body is read.
            if (sink.limit != 0)
                curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(sink.limit));
            curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
            // Without this libcurl does not call the progress function, and an abort would go
            // unnoticed.
            curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Core::onProgress);
            curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
            curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
            for (const std::string& h : r.getHeaders()) {
                curl_slist* next = curl_slist_append(headers.get(), h.c_str());
                if (next) {
                    // Appending to an existing list returns the same head, so reset alone would
                    // free the list it is about to hold. A failed append returns null and the list
                    // so far is kept.
                    headers.release();
                    headers.reset(next);
                }
            }
            if (headers) curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
            switch (r.getRequestType()) {
                case HttpRequest::Type::Get:
                    break;
                case HttpRequest::Type::Post:
                    curl_easy_setopt(c, CURLOPT_POST, 1L);
                    // The explicit size lets the body contain zero bytes. libcurl does not copy
                    // the body; the job's request keeps it alive during the transfer.
                    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, long(r.getRequestData().size()));
                    curl_easy_setopt(c, CURLOPT_POSTFIELDS, r.getRequestData().c_str());
                    break;
                case HttpRequest::Type::Put:
                    // Setting post fields selects POST, so the method name is overridden to send
                    // the same kind of body as PUT.
                    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "PUT");
                    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, long(r.getRequestData().size()));
                    curl_easy_setopt(c, CURLOPT_POSTFIELDS, r.getRequestData().c_str());
                    break;
                case HttpRequest::Type::Delete:
                    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "DELETE");
                    break;
            }
            const CURLcode rc = curl_easy_perform(c);
            curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.responseCode);
            // Tested before the general error, since a refusal by onBody shows up as a mere write
            // error. Both ways of exceeding the limit give the same message and no partial body.
            if (sink.overLimit || rc == CURLE_FILESIZE_EXCEEDED) {
                response.errorBuffer =
                    "response larger than " + std::to_string(sink.limit) + " bytes";
                response.data.clear();
                response.succeed = false;
            } else if (rc != CURLE_OK) {
                response.errorBuffer = errbuf[0] ? errbuf : curl_easy_strerror(rc);
                response.succeed = false;
            } else {
                // Any 2xx status succeeds. A 404 is a completed transfer that counts as failed,
                // but its body stays in data.
                response.succeed = response.responseCode >= 200 && response.responseCode < 300;
                if (!response.succeed)
                    response.errorBuffer = "HTTP status " + std::to_string(response.responseCode);
            }
        } else {
            response.errorBuffer = "cannot create a transfer";
        }
        if (aborted.load()) return;
        std::weak_ptr<Core> weak = self;
        Director::postToGameThread([weak, response = std::move(response)]() {
            auto core = weak.lock();
            if (!core || core->aborted.load()) return;
            // Lowered before the callback, so a callback that reads pendingRequests does not count
            // its own request.
            --core->pending;
            const auto& cb = response.request->getResponseCallback();
            if (cb) cb(response);
        });
    }

    void loop(const std::shared_ptr<Core>& self) {
        while (true) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                // The condition is tested before sleeping and after each wake, which covers
                // spurious wakes and jobs queued earlier. The lock ends with this block, so a long
                // transfer does not hold up handOver.
                wake.wait(lock, [this] { return stop || !jobs.empty(); });
                // Stop wins over waiting jobs; they are not performed.
                if (stop) return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            perform(job, self);
        }
    }
};

HttpClient& HttpClient::getInstance() {
    auto& c = slot();
    if (!c) c = std::make_unique<HttpClient>();
    return *c;
}

void HttpClient::destroyInstance() { slot().reset(); }

HttpClient::HttpClient() : m_core(std::make_shared<Core>()) {
    // The static runs libcurl's global set-up once per process, however often the client is
    // recreated.
    static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!curlReady) logError("libcurl did not initialise");
}

// The order matters: aborted makes a running transfer give up, stop ends the loop, and only then
// can the join return soon. Stop is set under the mutex so that the worker cannot miss the wake
// between testing its condition and sleeping.
HttpClient::~HttpClient() {
    m_core->aborted = true;
    {
        std::lock_guard<std::mutex> lock(m_core->mutex);
        m_core->stop = true;
        m_core->jobs.clear();
    }
    m_core->wake.notify_all();
    if (m_core->worker.joinable()) m_core->worker.join();
}

void HttpClient::send(std::shared_ptr<HttpRequest> request) {
    if (!request) return;
    ++m_core->pending;
    // Handed to the worker at the start of the next frame, after the caller has set the
    // time-outs it wants for this request.
    std::weak_ptr<Core> weak = m_core;
    // The function uses this only after the weak pointer has locked and aborted is false, as the
    // queue can outlive the client.
    Director::postToGameThread([this, weak, request]() {
        auto core = weak.lock();
        if (!core || core->aborted.load()) return;
        handOver(request);
    });
}

void HttpClient::handOver(std::shared_ptr<HttpRequest> request) {
    {
        std::lock_guard<std::mutex> lock(m_core->mutex);
        m_core->jobs.push_back({std::move(request), m_connectTimeout, m_readTimeout});
        // The thread starts with the first job, so a client that sends nothing has none. It holds
        // its own reference to the core.
        if (!m_core->worker.joinable()) {
            std::shared_ptr<Core> core = m_core;
            m_core->worker = std::thread([core] { core->loop(core); });
        }
    }
    m_core->wake.notify_one();
}

int HttpClient::pendingRequests() const { return m_core->pending.load(); }

}  // namespace eng
