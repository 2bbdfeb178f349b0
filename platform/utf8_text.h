#pragma once
// Texts crossing from a host into the game: a missing text is empty, and what arrives in the
// host's modified UTF-8 (NUL as C0 80, characters above U+FFFF as two 3-byte surrogates) or with
// broken sequences becomes real UTF-8 (broken bytes turn into U+FFFD).

#include <cstddef>
#include <string>

namespace platform {

// text may be null; length is taken up to the first NUL.
std::string hostTextToUtf8(const char* text);
std::string hostTextToUtf8(const char* text, std::size_t length);

// Texts going to a host that takes UTF-16 (characters above U+FFFF as surrogate pairs, broken
// bytes as U+FFFD): the host's modified UTF-8 cannot carry them as they are.
std::u16string utf8ToUtf16(const std::string& text);

}  // namespace platform
