/*
 * Wraps a JSON node in typed getters that return a usable value or fail at the node holding the
 * mistake. Getters by key find the child and convert it, mostly through the as-methods. A fallback
 * is used only when the key is absent, so a value that is present but wrong still fails. A reader
 * holds nothing but its node, so calls can come in any order.
 */
#include "tools/course/data_reader.h"

#include <cmath>
#include <sstream>

namespace cr::course {

namespace {

std::string range(float lo, float hi) {
    std::ostringstream s;
    s << lo << " to " << hi;
    return s.str();
}

}  // namespace

// Checks the members against the list and not the reverse: a listed key that is absent passes
// here.
void DataReader::allowOnly(std::initializer_list<const char*> keys) const {
    node_.expectObject();
    for (auto it = node_->begin(); it != node_->end(); ++it) {
        bool known = false;
        for (const char* k : keys) known = known || it.key() == k;
        if (!known) node_.child(it.key()).failKey("unknown key \"" + it.key() + "\"");
    }
}

std::vector<DataReader> DataReader::list(const std::string& key) const { return child(key).elements(); }

std::vector<DataReader> DataReader::elements() const {
    node_.expectArray();
    std::vector<DataReader> out;
    for (std::size_t i = 0; i < node_->size(); ++i) out.emplace_back(node_.at(i));
    return out;
}

float DataReader::asNum(float lo, float hi) const {
    const double v = node_.asNumber();
    // NaN compares false with both limits and would slip through without the isfinite test. Both
    // limits are themselves allowed.
    if (!std::isfinite(v) || v < lo || v > hi) node_.fail("expected a number from " + range(lo, hi));
    return static_cast<float>(v);
}

float DataReader::num(const std::string& key, float lo, float hi) const { return child(key).asNum(lo, hi); }

// Two numbers are limits; three are a fallback and then limits. The fallback itself is not held to
// them.
float DataReader::num(const std::string& key, float fallback, float lo, float hi) const {
    return has(key) ? num(key, lo, hi) : fallback;
}

int DataReader::integer(const std::string& key, int lo, int hi) const {
    JsonNode n = node_.child(key);
    const int v = n.asInt();
    if (v < lo || v > hi) n.fail("expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return v;
}

int DataReader::integer(const std::string& key, int fallback, int lo, int hi) const {
    return has(key) ? integer(key, lo, hi) : fallback;
}

bool DataReader::flag(const std::string& key, bool fallback) const {
    return has(key) ? node_.child(key).asBool() : fallback;
}

std::string DataReader::text(const std::string& key) const { return node_.child(key).asString(); }

std::string DataReader::text(const std::string& key, const std::string& fallback) const {
    return has(key) ? text(key) : fallback;
}

std::string DataReader::choice(const std::string& key, std::initializer_list<const char*> choices) const {
    JsonNode n = node_.child(key);
    std::string v = n.asString();
    std::string names;
    for (const char* c : choices) {
        if (v == c) return v;
        // Collected while searching, so when nothing matches the message can list every choice, as
        // in "a, b, c".
        names += names.empty() ? c : std::string(", ") + c;
    }
    n.fail("\"" + v + "\" is not one of " + names);
}

Vec2 DataReader::asVec2() const {
    node_.expectArray();
    // A longer array is refused as well, not cut short.
    if (node_->size() != 2) node_.fail("expected [x, y]");
    // Each element gets its own reader, so a bad number is reported at that element. Values are
    // limited to a million either way.
    return {DataReader(node_.at(0)).asNum(-1e6f, 1e6f), DataReader(node_.at(1)).asNum(-1e6f, 1e6f)};
}

Vec3 DataReader::asVec3() const {
    node_.expectArray();
    if (node_->size() != 3) node_.fail("expected [x, y, z]");
    return {DataReader(node_.at(0)).asNum(-1e6f, 1e6f), DataReader(node_.at(1)).asNum(-1e6f, 1e6f),
            DataReader(node_.at(2)).asNum(-1e6f, 1e6f)};
}

Vec2 DataReader::vec2(const std::string& key) const { return child(key).asVec2(); }
Vec3 DataReader::vec3(const std::string& key) const { return child(key).asVec3(); }
Vec3 DataReader::vec3(const std::string& key, const Vec3& fallback) const { return has(key) ? vec3(key) : fallback; }

std::vector<Vec2> DataReader::vec2List(const std::string& key) const {
    std::vector<Vec2> out;
    for (const DataReader& e : list(key)) out.push_back(e.asVec2());
    return out;
}

}  // namespace cr::course
