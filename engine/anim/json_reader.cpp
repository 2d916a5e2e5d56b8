/*
 * Checks the type and range of JSON nodes and converts them to plain values, throwing at the first
 * mismatch. Each check ends in failAt, which adds the JSON pointer to the message and passes it to
 * the node's own fail. Since failAt never returns, the code after a check can rely on what was
 * checked.
 */
#include "engine/anim/json_reader.h"

#include <algorithm>
#include <cmath>

namespace cr::anim {

std::string quoteName(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out.push_back('\'');
    out.append(s);
    out.push_back('\'');
    return out;
}

void failAt(const JsonNode& at, const std::string& message) {
    at.fail(message + " (at " + (at.pointer().empty() ? std::string("/") : at.pointer()) + ")");
}

void onlyFields(const JsonNode& at, std::initializer_list<std::string_view> allowed) {
    // The node must already be an object, as key() throws on iterators of other non-empty
    // containers. Members are visited in the order the document stores them, so with several
    // unknown fields only the first of these is reported.
    const nlohmann::json& object = at.json();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
            failAt(at.child(it.key()), "unknown field " + quoteName(it.key()));
        }
    }
}

const JsonNode& expectObject(const JsonNode& at) {
    // Returns the argument itself so that calls can be nested; the reference lasts no longer than
    // the node passed in.
    if (!at->is_object()) failAt(at, "expected an object");
    return at;
}

const JsonNode& expectArray(const JsonNode& at) {
    if (!at->is_array()) failAt(at, "expected an array");
    return at;
}

JsonNode required(const JsonNode& at, const char* name) {
    if (!at.has(name)) failAt(at, std::string("missing field ") + quoteName(name));
    return at.child(name);
}

std::optional<JsonNode> optional(const JsonNode& at, const char* name) {
    if (!at.has(name)) return std::nullopt;
    return at.child(name);
}

std::string readString(const JsonNode& at) {
    if (!at->is_string()) failAt(at, "expected a string");
    return at->get<std::string>();
}

std::string readNonEmptyString(const JsonNode& at) {
    std::string s = readString(at);
    if (s.empty()) failAt(at, "must not be empty");
    return s;
}

float readNumber(const JsonNode& at) {
    if (!at->is_number()) failAt(at, "expected a number");
    double d = at->get<double>();
    // Checked as a double, before narrowing, because converting a value beyond float's range is
    // undefined. The limit sits a little under the largest float, about 3.4e38, so 3.2e38 is
    // refused too.
    if (!std::isfinite(d) || std::abs(d) > 3.0e38) failAt(at, "number out of range");
    return static_cast<float>(d);
}

bool readBool(const JsonNode& at) {
    if (!at->is_boolean()) failAt(at, "expected true or false");
    return at->get<bool>();
}

}  // namespace cr::anim
