#pragma once
// The arranged-deal frequency request: a hidden node of the loading screen whose creation
// sends one GET to the configured remote-switch server. The reply handler uses nothing of the
// node, so a reply arriving after the loading screen is gone is still applied and never
// touches a destroyed node. Every failure (no network, time-out, HTTP error, a malformed or
// oversized body) is silent and changes nothing. Game thread only.

#include <memory>
#include <string>

#include "engine/scene/scene.h"

namespace eng {
class HttpClient;
struct HttpResponse;
}  // namespace eng

class HttpUtil : public eng::Layer {
public:
    HttpUtil();
    ~HttpUtil() override;
    // Null when the layer cannot be initialised.
    static std::unique_ptr<HttpUtil> create();

    bool init() override;
    void requestHttp();
    static void onHttpRequestCompleted(eng::HttpClient* client, const eng::HttpResponse& response);

    // host:port asked: the run-time override when set, else the environment variable
    // DDZ_SWITCH_SERVER, else the build setting.
    static std::string serverAddress();
    static std::string requestUrl();
    // Tests: another server ("" drops the override) and shorter time-outs (seconds).
    static void setServerOverride(const std::string& hostPort);
    static void setTimeoutsForTests(int connectSeconds, int readSeconds);

    static constexpr const char* kPath = "/brenic/get_brenic_probability.php";
    static constexpr int kConnectTimeoutSeconds = 10;
    // Bounds the whole transfer, so a server that trickles an endless body is cut off.
    static constexpr int kReadTimeoutSeconds = 20;
};
