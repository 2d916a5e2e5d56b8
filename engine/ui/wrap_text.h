#pragma once
// Word wrap for UI and GUI text, independent of how a line is measured (the renderer's fonts or
// ImGui's).
#include <string>
#include <string_view>

namespace cr::ui {

/// `utf8` with '\n' put in at spaces so each line fits `width` pixels as `measure(line)` measures
/// it; existing '\n' always break. Lines are filled greedily, word by word; a word wider than the
/// width keeps a line of its own.
template <class Measure>
std::string wrapText(const std::string& utf8, float width, Measure measure) {
    std::string out;
    std::string_view all(utf8);
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = all.find('\n', start);
        const std::string_view para = all.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        std::string line;
        std::size_t i = 0;
        while (i <= para.size()) {
            std::size_t sp = para.find(' ', i);
            if (sp == std::string_view::npos) sp = para.size();
            const std::string_view word = para.substr(i, sp - i);
            std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
            if (!line.empty() && measure(candidate) > width) {
                out += line;
                out += '\n';
                line = std::string(word);
            } else {
                line = std::move(candidate);
            }
            i = sp + 1;
        }
        out += line;
        if (nl == std::string_view::npos) break;
        out += '\n';
        start = nl + 1;
    }
    return out;
}

}  // namespace cr::ui
