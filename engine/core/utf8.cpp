/*
 * Decodes one UTF-8 character at a byte offset, taking the sequence length from the lead byte and
 * folding in six bits per continuation byte.
 */
#include "engine/core/utf8.h"

namespace cr {

Utf8Char utf8At(std::string_view s, std::size_t i) {
    const std::size_t n = s.size();
    if (i >= n) return {0, 0};
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) return {b, 1};
    std::size_t extra = 0;
    char32_t cp = 0;
    if ((b & 0xE0) == 0xC0) { extra = 1; cp = b & 0x1F; }
    else if ((b & 0xF0) == 0xE0) { extra = 2; cp = b & 0x0F; }
    else if ((b & 0xF8) == 0xF0) { extra = 3; cp = b & 0x07; }
    bool ok = extra > 0 && i + extra < n;
    for (std::size_t k = 1; ok && k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        ok = (c & 0xC0) == 0x80;
        cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    // Bytes C0 80 decode to 0 with extra = 1, below kMin[1] = 0x80, so this overlong form becomes
    // U+FFFD with length 1.
    ok = ok && cp >= kMin[extra] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    if (!ok) return {0xFFFD, 1};
    return {cp, extra + 1};
}

}  // namespace cr
