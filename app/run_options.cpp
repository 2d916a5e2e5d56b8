/*
 * Splits the text at its first x, of either case, and accepts the pair only if both halves parse
 * as whole numbers within range.
 */
#include "app/run_options.h"

#include <charconv>

namespace cr {

std::optional<std::pair<int, int>> parseWindowSize(const std::string& text) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    auto side = [](const char* from, const char* to) -> std::optional<int> {
        int v = 0;
        auto [end, ec] = std::from_chars(from, to, v);
        // The number must fill its half, so "1280x720x2" fails on "720x2".
        if (ec != std::errc() || end != to || from == to || v < 64 || v > 8192) return std::nullopt;
        return v;
    };
    const auto w = side(text.data(), text.data() + x);
    const auto h = side(text.data() + x + 1, text.data() + text.size());
    if (!w || !h) return std::nullopt;
    return std::pair{*w, *h};
}

}  // namespace cr
