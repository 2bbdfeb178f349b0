// Any text as a replay file: the reader accepts it whole or refuses it with a message, never
// crashes, and what it accepts it writes back so that reading that gives the same hand.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    ReplayHand hand;
    std::string error;
    if (!parseReplay(text, hand, error)) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    const std::string again = formatReplay(hand);
    ReplayHand second;
    if (!parseReplay(again, second, error) || formatReplay(second) != again) std::abort();
    return 0;
}
