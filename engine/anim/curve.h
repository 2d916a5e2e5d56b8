#pragma once
// A keyed three-component curve: the values of one channel (position, Euler rotation or scale) of
// one target over a clip's time.
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace cr::anim {

/// How the segment that starts at a key runs to the next key.
enum class Interp : std::uint8_t {
    /// Straight line.
    Linear,
    /// Cubic Hermite with automatic tangents that never overshoot the keys.
    Smooth,
};

struct Key {
    /// Seconds from the clip's start.
    float time = 0;
    /// Units of the channel (world units, degrees or scale factor).
    glm::vec3 value{0.0f};
    /// Interpolation from this key to the next one.
    Interp interp = Interp::Linear;
};

class Curve {
public:
    Curve() = default;
    /// Keys are sorted by time; keys at the same time are kept in order, the later one winning from
    /// that time on.
    explicit Curve(std::vector<Key> keys);

    /// Value at `time` (seconds); the first key's value before it, the last key's after it. Zero for a
    /// curve without keys.
    glm::vec3 evaluate(float time) const;

    const std::vector<Key>& keys() const { return keys_; }
    /// Slope at each key used by smooth segments, units per second.
    const std::vector<glm::vec3>& tangents() const { return tangents_; }
    bool empty() const { return keys_.empty(); }

private:
    std::vector<Key> keys_;
    std::vector<glm::vec3> tangents_;
};

}  // namespace cr::anim
