/*
 * Converts text between the host's encodings and the game's UTF-8 one code point at a time. Both
 * directions read through decode, which moves the index by at least one byte on every path, so
 * their loops end on any input. hostTextToUtf8 joins surrogate pairs and writes through append,
 * while utf8ToUtf16 replaces encoded surrogates and splits large code points into pairs itself.
 */
#include "platform/utf8_text.h"

#include <cstdint>
#include <cstring>

namespace platform {
namespace {

// U+20AC takes the third branch and becomes E2 82 AC. Surrogates must be replaced before the call,
// since this would encode them as they come.
void append(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

constexpr std::uint32_t kReplacement = 0xFFFD;

// Decodes one sequence at s[i] (lenient about surrogates, which are paired by the caller);
// returns the code point and advances i, or kReplacement advancing one byte.
std::uint32_t decode(const unsigned char* s, std::size_t n, std::size_t& i) {
    const unsigned char b = s[i];
    int extra = 0;
    std::uint32_t cp = 0;
    if (b < 0x80) {
        ++i;
        return b;
    } else if ((b & 0xE0) == 0xC0) {
        extra = 1;
        cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2;
        cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3;
        cp = b & 0x07;
    } else {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= n || (s[i + k] & 0xC0) != 0x80) {
            // Only the lead byte is given up, so what follows is read afresh: E2 41 gives U+FFFD
            // and then 'A'.
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    // The smallest code point each length may hold, indexed by extra: C1 81 decodes to 0x41, below
    // 0x80, and is refused.
    static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // C0 80 is how the host writes NUL; other overlong forms are broken input.
    const bool modifiedNul = extra == 1 && cp == 0;
    if ((cp < kMin[extra] && !modifiedNul) || cp > 0x10FFFF) {
        ++i;
        return kReplacement;
    }
    i += extra + 1;
    return cp;
}

}  // namespace

std::string hostTextToUtf8(const char* text) {
    if (text == nullptr) return std::string();
    return hostTextToUtf8(text, std::strlen(text));
}

std::string hostTextToUtf8(const char* text, std::size_t length) {
    std::string out;
    if (text == nullptr) return out;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    out.reserve(length);
    std::size_t i = 0;
    while (i < length) {
        std::uint32_t cp = decode(s, length, i);
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            // A high surrogate pairs with a following low one into one 4-byte character.
            std::size_t j = i;
            // j looks ahead without moving i, so a character after a lone high surrogate is
            // decoded again on the next round. At the end of the text low is 0, which is no low
            // surrogate.
            std::uint32_t low = j < length ? decode(s, length, j) : 0;
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D with DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                i = j;
            } else {
                cp = kReplacement;
            }
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        append(out, cp);
    }
    return out;
}

std::u16string utf8ToUtf16(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        std::uint32_t cp = decode(s, n, i);
        // Real UTF-8 carries no surrogates; one that arrives encoded is broken input.
        if (cp >= 0xD800 && cp <= 0xDFFF) cp = kReplacement;
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600, whose top ten bits give D83D and low ten bits DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

}  // namespace platform
