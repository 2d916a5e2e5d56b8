#pragma once
// UTF-8 as the game's strings hold it. A broken byte sequence counts as one character of one byte,
// so a bad file never stalls a loop that walks a string character by character.
#include <cstddef>
#include <string_view>

namespace cr {

/// One character (code point) read at byte `i` of `s`.
struct Utf8Char {
    /// The code point, or U+FFFD for a broken sequence.
    char32_t codePoint = 0;
    /// Bytes it takes, 1..4; 0 only at or past the end of `s`.
    std::size_t length = 0;
};

/// The character that starts at byte `i`. Overlong forms, surrogates, values past U+10FFFF and
/// sequences cut short are broken.
Utf8Char utf8At(std::string_view s, std::size_t i);

}  // namespace cr
