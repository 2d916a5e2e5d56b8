#pragma once
// Shared by the clip and animator file readers: typed reads on a node of a cr::JsonDoc that stop at
// the first bad value, so a file is either loaded whole or not at all. Every error is a
// cr::FileError reading "path:line:column: message (at /json/pointer)"; the pointer makes the
// offending value easy to find in long generated files.
#include "engine/assets/json_doc.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace cr::anim {

/// Throws the FileError for the value at `at`.
[[noreturn]] void failAt(const JsonNode& at, const std::string& message);

/// Fails on a member of the object `at` not named in `allowed` (at that member's value).
void onlyFields(const JsonNode& at, std::initializer_list<std::string_view> allowed);
/// `at`, failing when it is not an object.
const JsonNode& expectObject(const JsonNode& at);
/// `at`, failing when it is not an array.
const JsonNode& expectArray(const JsonNode& at);
/// The member `name` of the object `at`, failing (at the object) when it is missing.
JsonNode required(const JsonNode& at, const char* name);
/// The member `name` of the object `at`, or nothing.
std::optional<JsonNode> optional(const JsonNode& at, const char* name);

std::string readString(const JsonNode& at);
std::string readNonEmptyString(const JsonNode& at);
/// A finite number that fits a float.
float readNumber(const JsonNode& at);
bool readBool(const JsonNode& at);

/// Quotes a name for messages.
std::string quoteName(std::string_view s);

}  // namespace cr::anim
