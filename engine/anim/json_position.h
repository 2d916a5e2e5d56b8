#pragma once
// File errors name the place in the text: "path:line:column: message". nlohmann-json reports a byte
// offset for syntax errors but keeps no positions in the parsed document, so for errors found after
// parsing (a bad value) the offending value is located again in the text by its JSON pointer.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace cr::anim {

/// 1-based line and column (column in bytes).
struct TextPosition {
    int line = 1;
    int column = 1;
};

/// Position of byte `offset` (0-based) in `text`; past the end gives the position after the last byte.
TextPosition positionAt(std::string_view text, std::size_t offset);

/// Byte offset of the first character of the value at `pointer` in the JSON `text` (which must have
/// parsed), or nothing when the pointer names no value. A repeated key resolves to its last
/// occurrence, as the parser keeps it.
std::optional<std::size_t> locateValue(std::string_view text, const nlohmann::json::json_pointer& pointer);

/// "path:line:column: message (at /pointer)" for a bad value; "path: message (at /pointer)" when the
/// value cannot be located.
std::string valueError(const std::string& path, std::string_view text,
                       const nlohmann::json::json_pointer& pointer, const std::string& message);

/// "path:line:column: message" for a syntax error.
std::string syntaxError(const std::string& path, std::string_view text, const nlohmann::json::parse_error& error);

}  // namespace cr::anim
