#pragma once
// Reading the course's data files: typed values with limits, unknown keys refused, and every
// mistake reported as `path:line:column: message` through the engine's JSON document.
#include "engine/assets/json_doc.h"
#include "engine/math/math.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace cr::course {

class DataReader {
public:
    explicit DataReader(JsonNode node) : node_(std::move(node)) {}

    const JsonNode& node() const { return node_; }
    bool has(const std::string& key) const { return node_.has(key); }
    /// Fails at the first member whose key is not listed.
    void allowOnly(std::initializer_list<const char*> keys) const;

    DataReader child(const std::string& key) const { return DataReader(node_.child(key)); }
    /// The elements of the array at `key` (which must be an array).
    std::vector<DataReader> list(const std::string& key) const;
    /// The elements of this node (which must be an array).
    std::vector<DataReader> elements() const;

    /// A number at `key` within [lo, hi].
    float num(const std::string& key, float lo, float hi) const;
    /// The same, `fallback` when the key is absent.
    float num(const std::string& key, float fallback, float lo, float hi) const;
    int integer(const std::string& key, int lo, int hi) const;
    int integer(const std::string& key, int fallback, int lo, int hi) const;
    bool flag(const std::string& key, bool fallback) const;
    std::string text(const std::string& key) const;
    std::string text(const std::string& key, const std::string& fallback) const;
    /// One of `choices`.
    std::string choice(const std::string& key, std::initializer_list<const char*> choices) const;
    /// [x, y] and [x, y, z] arrays of numbers.
    Vec2 vec2(const std::string& key) const;
    Vec3 vec3(const std::string& key) const;
    Vec3 vec3(const std::string& key, const Vec3& fallback) const;
    /// An array of [x, y] pairs.
    std::vector<Vec2> vec2List(const std::string& key) const;
    /// This node read as [x, y].
    Vec2 asVec2() const;
    Vec3 asVec3() const;
    float asNum(float lo, float hi) const;

    [[noreturn]] void fail(const std::string& message) const { node_.fail(message); }
    [[noreturn]] void fail(const std::string& key, const std::string& message) const { node_.child(key).fail(message); }

private:
    JsonNode node_;
};

}  // namespace cr::course
