#pragma once
// Parsing the remote server's arranged-deal frequency reply. Members "Freedom_1".."Freedom_4",
// each {"w": hits, "c": period} with both values as JSON strings; member n fills rooms n-1 and
// n+3 of the eight (1010, 1020, 1030, 1040, 8001, 8002, 8003, 8004). Any fault in any member
// rejects the whole reply: nothing is half applied.

#include <array>
#include <cstddef>
#include <string_view>

namespace frequencyreply {

// Bodies above this are ignored unread: the reply is a few dozen bytes.
inline constexpr std::size_t kMaxBodyBytes = 64 * 1024;

struct Frequency {
    int hits = 0;
    int period = 0;
};
using Frequencies = std::array<Frequency, 8>;

// The leading decimal integer of text (optional spaces and sign first); 0 when the text does not
// start with a number or the number does not fit an int.
int leadingInt(std::string_view text);

// True and out filled when the body is a complete, valid reply; false leaves out unchanged.
bool parse(const char* data, std::size_t length, Frequencies& out);

}  // namespace frequencyreply
