// ddz-switch-server: serves the arranged-deal frequency reply from a JSON file.
//   ddz-switch-server --file reply.json [--host 127.0.0.1] [--port 18080]
// The file is checked with the game's own reply parser before the server starts, so a
// missing or malformed file is refused at once instead of answering every request badly.

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "frequency_reply.h"
#include "switch_server.h"

namespace {

// sig_atomic_t is the integer type a signal handler may write, and volatile makes the wait loop in
// main read it afresh after every wake-up.
volatile std::sig_atomic_t g_stop = 0;

void onSignal(int) { g_stop = 1; }

const char* const kUsage =
    "usage: ddz-switch-server --file REPLY.json [--host HOST] [--port PORT]\n";

// Goes to stderr with status 2, while help() prints to stdout and returns 0, since help was asked
// for.
int usage() {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
}

int help() {
    std::printf(
        "%s\n"
        "Answers GET %s with the content of REPLY.json,\n"
        "read again for every request (default host 127.0.0.1, port 18080; port 0 takes any\n"
        "free port and prints it). The reply is one JSON object with the members\n"
        "Freedom_1 .. Freedom_4, one per pair of rooms (1: 1010 and 8001, 2: 1020 and 8002,\n"
        "3: 1030, 4: 1040), each {\"w\": \"HITS\", \"c\": \"PERIOD\"} with both numbers\n"
        "written as JSON strings: HITS arranged deals in every PERIOD hands. The game uses\n"
        "a pair only when 0 < HITS <= PERIOD, and one in twenty otherwise.\n",
        kUsage, switchserver::kFrequencyPath);
    return 0;
}

// Whether the file is a reply the game accepts; the reason when not.
bool checkReplyFile(const std::string& path, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    // One byte over the limit: a file of exactly kMaxBodyBytes still passes, while a larger one
    // fills the extra byte and fails the size test below without being read whole.
    std::string body(frequencyreply::kMaxBodyBytes + 1, '\0');
    in.read(body.data(), static_cast<std::streamsize>(body.size()));
    // A file shorter than the buffer leaves the stream in a failed state, which is the normal case
    // here, so the length comes from gcount().
    body.resize(static_cast<std::size_t>(in.gcount()));
    if (body.size() > frequencyreply::kMaxBodyBytes) {
        why = path + " is larger than the game reads (" +
              std::to_string(frequencyreply::kMaxBodyBytes) + " bytes)";
        return false;
    }
    // Only the verdict of parse() counts; the parsed values are dropped, because the server sends
    // the file's own bytes.
    frequencyreply::Frequencies parsed;
    if (!frequencyreply::parse(body.data(), body.size(), parsed)) {
        why = path +
              " is not a frequency reply (want Freedom_1..Freedom_4, each "
              "{\"w\": \"HITS\", \"c\": \"PERIOD\"}; see --help)";
        return false;
    }
    return true;
}

}  // namespace

// Exit status: 0 after help or a signalled stop, 2 for bad arguments or a refused file, 1 when the
// server does not start.
int main(int argc, char** argv) {
    std::string file;
    std::string host = "127.0.0.1";
    int port = 18080;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") return help();
        if (i + 1 >= argc) return usage();
        // The increment consumes the value, so it is never taken for an option: "--file --help"
        // names a file called "--help". A repeated option keeps its last value.
        const std::string value = argv[++i];
        if (arg == "--file") {
            file = value;
        } else if (arg == "--host") {
            host = value;
        } else if (arg == "--port") {
            char* end = nullptr;
            const long p = std::strtol(value.c_str(), &end, 10);
            // The whole text must be a number: "80x" stops at the x and is refused, as is 70000
            // for exceeding 65535.
            if (*end != '\0' || p < 0 || p > 65535) {
                std::fprintf(stderr, "ddz-switch-server: bad port %s\n", value.c_str());
                return 2;
            }
            port = static_cast<int>(p);
        } else {
            return usage();
        }
    }
    if (file.empty()) return usage();
    std::string why;
    if (!checkReplyFile(file, why)) {
        std::fprintf(stderr, "ddz-switch-server: %s\n", why.c_str());
        return 2;
    }

    switchserver::SwitchServer server;
    // Set before start(), so the first request already finds the file.
    server.serveFile(file);
    if (!server.start(host, port)) {
        std::fprintf(stderr, "ddz-switch-server: cannot listen on %s:%d\n", host.c_str(), port);
        return 1;
    }
    // Prints server.port(), not the requested port, which may be 0.
    std::printf("serving %s on http://%s:%d%s\n", file.c_str(), host.c_str(), server.port(),
                switchserver::kFrequencyPath);
    // Stdout to a pipe or file is normally block-buffered and the process now sleeps, so without
    // the flush a reader would not see the port.
    std::fflush(stdout);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!g_stop) pause();
    // Done here rather than in onSignal(), because locking a mutex and joining a thread are not
    // allowed in a signal handler.
    server.stop();
    return 0;
}
