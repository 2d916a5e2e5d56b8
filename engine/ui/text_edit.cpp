/*
 * Edits UTF-8 text at a caret counted in characters, while the string itself is indexed in bytes.
 * The insert and erase functions first pull the caret back inside the text, then use utf8Offset to
 * find the bytes to change.
 */
#include "engine/ui/text_edit.h"

#include "engine/core/utf8.h"

#include <algorithm>

namespace cr::ui {

namespace {

// Byte length of the character starting at `i` (a broken sequence is one byte).
std::size_t charBytes(std::string_view s, std::size_t i) { return std::max<std::size_t>(utf8At(s, i).length, 1); }

}  // namespace

std::size_t utf8Length(std::string_view s) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); i += charBytes(s, i)) ++count;
    return count;
}

// For "aé" the indices 0, 1, 2 give bytes 0, 1, 3; a larger index stops at the end.
std::size_t utf8Offset(std::string_view s, std::size_t index) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < index && i < s.size(); ++n) i += charBytes(s, i);
    return i;
}

bool insertText(TextEdit& e, std::string_view typed, std::size_t maxLength) {
    e.caret = std::min(e.caret, utf8Length(e.text));
    std::string keep;
    // The inner min keeps the unsigned subtraction from wrapping when the text is already too
    // long. Without a limit, the byte count is enough room, as no character is shorter than a
    // byte.
    std::size_t room = maxLength > 0 ? maxLength - std::min(maxLength, utf8Length(e.text)) : typed.size();
    std::size_t added = 0;
    for (std::size_t i = 0; i < typed.size() && added < room;) {
        const std::size_t n = charBytes(typed, i);
        const unsigned char c = static_cast<unsigned char>(typed[i]);
        // Control characters, including newline and tab, are skipped and use up no room.
        if (!(c < 0x20 || c == 0x7F)) {
            keep.append(typed.substr(i, n));
            ++added;
        }
        i += n;
    }
    if (keep.empty()) return false;
    e.text.insert(utf8Offset(e.text, e.caret), keep);
    e.caret += added;
    return true;
}

// With the caret at 2 in "aé", bytes 1 to 3 go and the caret becomes 1.
bool eraseBefore(TextEdit& e) {
    e.caret = std::min(e.caret, utf8Length(e.text));
    if (e.caret == 0) return false;
    const std::size_t from = utf8Offset(e.text, e.caret - 1), to = utf8Offset(e.text, e.caret);
    e.text.erase(from, to - from);
    --e.caret;
    return true;
}

bool eraseAfter(TextEdit& e) {
    const std::size_t length = utf8Length(e.text);
    e.caret = std::min(e.caret, length);
    if (e.caret == length) return false;
    const std::size_t from = utf8Offset(e.text, e.caret), to = utf8Offset(e.text, e.caret + 1);
    e.text.erase(from, to - from);
    return true;
}

void moveCaret(TextEdit& e, long steps) {
    const long length = static_cast<long>(utf8Length(e.text));
    // Signed arithmetic lets a large step left go below zero and be clamped.
    e.caret = static_cast<std::size_t>(std::clamp(static_cast<long>(e.caret) + steps, 0L, length));
}

}  // namespace cr::ui
