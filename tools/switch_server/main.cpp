// ddz-switch-server: serves the arranged-deal frequency reply from a JSON file.
//   ddz-switch-server --file reply.json [--host 127.0.0.1] [--port 18080]

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "switch_server.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

void onSignal(int) { g_stop = 1; }

int usage() {
    std::fprintf(stderr,
                 "usage: ddz-switch-server --file REPLY.json [--host HOST] [--port PORT]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string file;
    std::string host = "127.0.0.1";
    int port = 18080;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return usage();
        const std::string value = argv[++i];
        if (arg == "--file") {
            file = value;
        } else if (arg == "--host") {
            host = value;
        } else if (arg == "--port") {
            char* end = nullptr;
            const long p = std::strtol(value.c_str(), &end, 10);
            if (*end != '\0' || p < 1 || p > 65535) {
                std::fprintf(stderr, "ddz-switch-server: bad port %s\n", value.c_str());
                return 2;
            }
            port = static_cast<int>(p);
        } else {
            return usage();
        }
    }
    if (file.empty()) return usage();

    switchserver::SwitchServer server;
    server.serveFile(file);
    if (!server.start(host, port)) {
        std::fprintf(stderr, "ddz-switch-server: cannot listen on %s:%d\n", host.c_str(), port);
        return 1;
    }
    std::printf("serving %s on http://%s:%d%s\n", file.c_str(), host.c_str(), server.port(),
                switchserver::kFrequencyPath);
    std::fflush(stdout);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!g_stop) pause();
    server.stop();
    return 0;
}
