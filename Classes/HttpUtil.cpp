#include "HttpUtil.h"

#include <cstdlib>

#include "ddzProject.h"
#include "engine/net/http_client.h"
#include "frequency_reply.h"

#ifndef DDZ_SWITCH_SERVER
#define DDZ_SWITCH_SERVER "127.0.0.1:18080"
#endif

namespace {

struct Settings {
    std::string serverOverride;
    int connectTimeout = HttpUtil::kConnectTimeoutSeconds;
    int readTimeout = HttpUtil::kReadTimeoutSeconds;
};

Settings& settings() {
    static Settings s;
    return s;
}

}  // namespace

HttpUtil::HttpUtil() {
    // The request runs on a freshly made client.
    eng::HttpClient::destroyInstance();
}

HttpUtil::~HttpUtil() = default;

std::unique_ptr<HttpUtil> HttpUtil::create() { return eng::Layer::createAs<HttpUtil>(); }

bool HttpUtil::init() {
    if (!eng::Layer::init()) return false;
    requestHttp();
    return true;
}

void HttpUtil::requestHttp() {
    eng::HttpClient& client = eng::HttpClient::getInstance();
    auto request = eng::HttpRequest::create();
    request->setRequestType(eng::HttpRequest::Type::Get);
    request->setUrl(requestUrl());
    // The transfer itself stops at the cap, so an endless reply never grows memory.
    request->setMaxResponseBytes(frequencyreply::kMaxBodyBytes);
    // Bound to nothing but the engine: the node may be gone when the reply comes.
    request->setResponseCallback(
        [](const eng::HttpResponse& response) { onHttpRequestCompleted(nullptr, response); });
    // Time-outs are set before the request is handed over, so they surely govern it.
    client.setTimeoutForConnect(settings().connectTimeout);
    client.setTimeoutForRead(settings().readTimeout);
    client.send(std::move(request));
}

void HttpUtil::onHttpRequestCompleted(eng::HttpClient*, const eng::HttpResponse& response) {
    if (!response.isSucceed()) return;
    const std::string& body = response.getResponseData();
    if (body.empty() || body.size() > frequencyreply::kMaxBodyBytes) return;
    frequencyreply::Frequencies parsed;
    if (!frequencyreply::parse(body.data(), body.size(), parsed)) return;
    ddzManagerShuffleCards records[8] = {};
    for (int i = 0; i < 8; ++i) {
        records[i].m_nHitCount = parsed[i].hits;
        records[i].m_nPeriod = parsed[i].period;
    }
    ddzProject::SetGameShuffleCardsProb(records);
}

std::string HttpUtil::serverAddress() {
    if (!settings().serverOverride.empty()) return settings().serverOverride;
    const char* env = std::getenv("DDZ_SWITCH_SERVER");
    if (env != nullptr && *env != '\0') return env;
    return DDZ_SWITCH_SERVER;
}

std::string HttpUtil::requestUrl() { return "http://" + serverAddress() + kPath; }

void HttpUtil::setServerOverride(const std::string& hostPort) {
    settings().serverOverride = hostPort;
}

void HttpUtil::setTimeoutsForTests(int connectSeconds, int readSeconds) {
    settings().connectTimeout = connectSeconds;
    settings().readTimeout = readSeconds;
}
