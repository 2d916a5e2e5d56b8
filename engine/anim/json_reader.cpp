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

void JsonReader::fail(const Pointer& at, const std::string& message) const {
    throw JsonReadError{valueError(path_, text_, at, message)};
}

void JsonReader::onlyFields(const json& object, const Pointer& at,
                            std::initializer_list<std::string_view> allowed) const {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
            fail(at / it.key(), "unknown field " + quoteName(it.key()));
        }
    }
}

const nlohmann::json& JsonReader::object(const json& v, const Pointer& at) const {
    if (!v.is_object()) fail(at, "expected an object");
    return v;
}

const nlohmann::json& JsonReader::array(const json& v, const Pointer& at) const {
    if (!v.is_array()) fail(at, "expected an array");
    return v;
}

const nlohmann::json& JsonReader::required(const json& object, const Pointer& at, const char* name) const {
    auto it = object.find(name);
    if (it == object.end()) fail(at, std::string("missing field ") + quoteName(name));
    return *it;
}

std::string JsonReader::string(const json& v, const Pointer& at) const {
    if (!v.is_string()) fail(at, "expected a string");
    return v.get<std::string>();
}

std::string JsonReader::nonEmptyString(const json& v, const Pointer& at) const {
    std::string s = string(v, at);
    if (s.empty()) fail(at, "must not be empty");
    return s;
}

float JsonReader::number(const json& v, const Pointer& at) const {
    if (!v.is_number()) fail(at, "expected a number");
    double d = v.get<double>();
    if (!std::isfinite(d) || std::abs(d) > 3.0e38) fail(at, "number out of range");
    return static_cast<float>(d);
}

bool JsonReader::boolean(const json& v, const Pointer& at) const {
    if (!v.is_boolean()) fail(at, "expected true or false");
    return v.get<bool>();
}

nlohmann::json JsonReader::parse() const {
    try {
        return json::parse(text_.begin(), text_.end());
    } catch (const json::parse_error& e) {
        throw JsonReadError{syntaxError(path_, text_, e)};
    }
}

}  // namespace cr::anim
