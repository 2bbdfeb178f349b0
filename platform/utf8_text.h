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

}  // namespace platform
