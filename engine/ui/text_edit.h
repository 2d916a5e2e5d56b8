#pragma once
// The editing rules of a one-line text field, apart from any UI: text as UTF-8, the caret as a
// count of characters (code points) from the start, so a typed "é" is one step of the arrows and
// one backspace.
#include <cstddef>
#include <string>
#include <string_view>

namespace cr::ui {

struct TextEdit {
    std::string text;
    /// Characters before the caret, 0..length(text).
    std::size_t caret = 0;
};

/// Characters (code points) in UTF-8 `s`; a stray continuation byte counts as one.
std::size_t utf8Length(std::string_view s);
/// Byte offset of the character at `index` (the end for an index past it).
std::size_t utf8Offset(std::string_view s, std::size_t index);

/// Inserts `typed` at the caret and moves the caret after it. Line breaks and other control
/// characters are dropped (a field is one line), and with `maxLength` > 0 only as many characters
/// as still fit are taken. Returns whether the text changed.
bool insertText(TextEdit& e, std::string_view typed, std::size_t maxLength);
/// Removes the character before the caret (backspace) / after it (delete). Returns whether the
/// text changed.
bool eraseBefore(TextEdit& e);
bool eraseAfter(TextEdit& e);
/// Moves the caret by `steps` characters (negative to the left), stopping at either end.
void moveCaret(TextEdit& e, long steps);

}  // namespace cr::ui
