/*
 * Copies typed, checked members of one JSON object into variables that already hold defaults. Each
 * typed read goes through child(), which records the key in used_; finish() then walks the object
 * and fails on a key nobody asked for, so it has to be the last call. A bad value fails at its own
 * node, which gives the error its place in the file. readColour stands apart and brings a colour
 * string to one spelling.
 */
#include "tools/critters/field_reader.h"

#include <cctype>
#include <cmath>

namespace cr::critters {

namespace {
// Trims the six decimals of std::to_string for messages: "0.050000" becomes "0.05" and "10.000000"
// becomes "10". The zero of 10 itself survives because the trimming stops at the dot.
std::string describe(float v) {
    std::string s = std::to_string(v);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
}  // namespace

FieldReader::FieldReader(const JsonNode& node) : node_(node) { node_.expectObject(); }

// has() does not mark a key, so a member that is only tested for still counts as unknown in
// finish().
JsonNode FieldReader::child(const std::string& key) {
    used_.insert(key);
    return node_.child(key);
}

void FieldReader::number(const std::string& key, float& value, float min, float max) {
    if (!has(key)) return;
    JsonNode n = child(key);
    const double d = n.asNumber();
    // NaN compares false with both bounds, so the range test alone would let it through.
    if (!std::isfinite(d) || d < min || d > max)
        n.fail("\"" + key + "\" must be from " + describe(min) + " to " + describe(max));
    value = static_cast<float>(d);
}

void FieldReader::integer(const std::string& key, int& value, int min, int max) {
    if (!has(key)) return;
    JsonNode n = child(key);
    const int i = n.asInt();
    if (i < min || i > max)
        n.fail("\"" + key + "\" must be from " + std::to_string(min) + " to " + std::to_string(max));
    value = i;
}

void FieldReader::boolean(const std::string& key, bool& value) {
    if (has(key)) value = child(key).asBool();
}

void FieldReader::text(const std::string& key, std::string& value) {
    if (has(key)) value = child(key).asString();
}

void FieldReader::vec3(const std::string& key, glm::vec3& value) {
    if (!has(key)) return;
    JsonNode n = child(key);
    if (!n->is_array() || n->size() != 3) n.fail("\"" + key + "\" must be an array of 3 numbers");
    for (int i = 0; i < 3; ++i) {
        const double d = n.at(static_cast<std::size_t>(i)).asNumber();
        if (!std::isfinite(d)) n.at(static_cast<std::size_t>(i)).fail("must be a finite number");
        value[i] = static_cast<float>(d);
    }
}

void FieldReader::vec4(const std::string& key, glm::vec4& value, float min, float max) {
    if (!has(key)) return;
    JsonNode n = child(key);
    if (!n->is_array() || n->size() != 4) n.fail("\"" + key + "\" must be an array of 4 numbers");
    for (int i = 0; i < 4; ++i) {
        JsonNode e = n.at(static_cast<std::size_t>(i));
        const double d = e.asNumber();
        if (!std::isfinite(d) || d < min || d > max)
            e.fail("each of \"" + key + "\" must be from " + describe(min) + " to " + describe(max));
        value[i] = static_cast<float>(d);
    }
}

void FieldReader::choice(const std::string& key, int& value, const std::vector<std::string>& names) {
    if (!has(key)) return;
    JsonNode n = child(key);
    const std::string s = n.asString();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == s) {
            value = static_cast<int>(i);
            return;
        }
    }
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    n.fail("unknown " + key + " \"" + s + "\" (" + list + ")");
}

void FieldReader::finish() const {
    for (auto it = node_->begin(); it != node_->end(); ++it) {
        // A "comment" member is accepted in any object read this way, without being asked for.
        if (used_.count(it.key()) || it.key() == "comment") continue;
        JsonNode(node_.doc(), it.value(), node_.pointer() + "/" + pointerEscape(it.key()))
            .failKey("unknown field \"" + it.key() + "\"");
    }
}

std::string readColour(const JsonNode& node, const std::vector<std::pair<std::string, std::string>>& named) {
    const std::string s = node.asString();
    for (const auto& [name, colour] : named)
        if (s == name) return colour;
    bool hex = s.size() == 7 && s[0] == '#';
    // The cast matters: isxdigit is undefined for negative values other than EOF, which a plain
    // char can hold for non-ASCII text.
    for (std::size_t i = 1; hex && i < s.size(); ++i) hex = std::isxdigit(static_cast<unsigned char>(s[i])) != 0;
    if (!hex) {
        std::string list;
        for (const auto& entry : named) list += ", " + entry.first;
        // Each name in the list is preceded by ", "; substr(1) drops the first comma and keeps the
        // space after "one of".
        node.fail("colour \"" + s + "\" must be \"#RRGGBB\"" + (list.empty() ? "" : " or one of" + list.substr(1)));
    }
    // Upper case gives each hex colour one spelling, so "#ff8a3c" and "#FF8A3C" compare equal as
    // strings.
    std::string out = s;
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace cr::critters
