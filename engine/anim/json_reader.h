#pragma once
// Shared by the clip and animator file readers: typed access to a parsed document that stops at the
// first bad value with a positioned error, so a file is either loaded whole or not at all.
#include "engine/anim/json_position.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>
#include <string_view>

namespace cr::anim {

/// Thrown inside a reader and caught at its entry point; never leaves the library.
struct JsonReadError {
    std::string message;
};

class JsonReader {
public:
    using json = nlohmann::json;
    using Pointer = json::json_pointer;

    JsonReader(std::string_view text, std::string path) : text_(text), path_(std::move(path)) {}

    /// Throws the error for the value at `at`.
    [[noreturn]] void fail(const Pointer& at, const std::string& message) const;

    /// Fails on a member of `object` not named in `allowed`.
    void onlyFields(const json& object, const Pointer& at, std::initializer_list<std::string_view> allowed) const;
    const json& object(const json& v, const Pointer& at) const;
    const json& array(const json& v, const Pointer& at) const;
    /// The member `name` of `object`, failing when missing.
    const json& required(const json& object, const Pointer& at, const char* name) const;

    std::string string(const json& v, const Pointer& at) const;
    std::string nonEmptyString(const json& v, const Pointer& at) const;
    /// A finite number.
    float number(const json& v, const Pointer& at) const;
    bool boolean(const json& v, const Pointer& at) const;

    /// Parses the whole text, failing with the syntax error's position.
    json parse() const;

    const std::string& path() const { return path_; }

private:
    std::string_view text_;
    std::string path_;
};

/// Quotes a name for messages.
std::string quoteName(std::string_view s);

}  // namespace cr::anim
