/*
 * Checks text conversion in both directions: host bytes, which may hold surrogates encoded as
 * three bytes each or a zero as C0 80, become standard UTF-8, and UTF-8 becomes UTF-16 for the
 * host. Malformed input yields U+FFFD instead of an error.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/utf8_text.h"

using platform::hostTextToUtf8;

// A null pointer gives an empty string even when a length comes with it.
TEST(HostText, NullIsEmpty) {
    EXPECT_EQ(hostTextToUtf8(nullptr), "");
    EXPECT_EQ(hostTextToUtf8(nullptr, 12), "");
}

struct TextCase {
    const char* name;
    std::string in;
    std::string out;
};

// A lone surrogate gives one replacement character for its three bytes, while a cut-off sequence
// gives one per byte, so E5 BC becomes two.
TEST(HostText, BecomesRealUtf8) {
    const TextCase cases[] = {
        {"plain", "abc", "abc"},
        {"chinese stays", "\xE5\xBC\xA0\xE4\xB8\x89", "\xE5\xBC\xA0\xE4\xB8\x89"},
        {"four-byte stays", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        // U+1F600 as the host's surrogate pair D83D DE00 joins into one character.
        {"surrogate pair", "\xED\xA0\xBD\xED\xB8\x80", "\xF0\x9F\x98\x80"},
        {"modified nul",
         std::string("a\xC0\x80"
                     "b"),
         std::string("a\0b", 3)},
        {"lone high surrogate", "\xED\xA0\xBDx", "\xEF\xBF\xBDx"},
        {"lone low surrogate", "\xED\xB8\x80", "\xEF\xBF\xBD"},
        {"truncated sequence", "ab\xE5\xBC", "ab\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"stray continuation", "\x80z", "\xEF\xBF\xBDz"},
        {"overlong slash", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The length is passed along, so a zero byte does not end the text.
        EXPECT_EQ(hostTextToUtf8(c.in.data(), c.in.size()), c.out);
    }
}

// Characters above U+FFFF need two units: 1F600 less 10000 is F600, which splits into D83D and
// DE00. A surrogate already encoded in the UTF-8 input is treated as broken.
TEST(HostText, GoesToTheHostAsUtf16) {
    struct Case {
        const char* name;
        std::string in;
        std::u16string out;
    };
    const Case cases[] = {
        {"empty", "", u""},
        {"chinese", "\xE5\xBC\xA0\xE4\xB8\x89", u"\u5F20\u4E09"},
        {"emoji becomes a surrogate pair", "a\xF0\x9F\x98\x80", u"a\xD83D\xDE00"},
        {"inner nul kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"broken bytes", "\xE5\xBC", u"\xFFFD\xFFFD"},
        {"encoded surrogate is broken", "\xED\xA0\xBD", u"\xFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::utf8ToUtf16(c.in), c.out);
    }
}
