#pragma once
// Blending several sampled clips into one pose. Positions and scales are weighted sums; rotations are
// a normalised weighted sum of quaternions, each turned into the same hemisphere first, so a blend
// always takes the short way round.
//
// Layers: higher layers are applied first and take what weight they have (their states' weights
// added, normalised when above 1); lower layers share what is left; whatever weight is still left
// in a channel goes to the value the pose already held.
#include "engine/anim/clip.h"

#include <cstdint>
#include <span>
#include <vector>

namespace cr::anim {

/// Where the values a blend falls back to come from (the animated transforms' current local
/// pose), fetched only when a blend has weight left over for them: one clip at full weight needs
/// none, so the transforms are then not read at all.
class PoseSource {
public:
    /// Puts the current local values into every target of `pose` it knows.
    virtual void read(Pose& pose) const = 0;

protected:
    ~PoseSource() = default;
};

struct BlendInput {
    const Clip* clip = nullptr;
    /// Made for the pose being blended into (masks already applied).
    const ClipBinding* binding = nullptr;
    /// Seconds into the clip (already wrapped).
    float localTime = 0;
    /// 0..1; inputs at 0 are skipped.
    float weight = 0;
    /// Higher layers override lower ones.
    int layer = 0;
};

class PoseBlender {
public:
    /// Blends `inputs` into `pose`, setting `driven` on every channel some input wrote (other bits
    /// are left as they were). What weight is left over blends with the values `pose` holds, read
    /// from `current` first when one is given; without one the caller has put them in.
    void blend(std::span<const BlendInput> inputs, Pose& pose, const PoseSource* current = nullptr);

private:
    struct Slot {
        glm::vec3 position;
        glm::vec4 rotation;
        glm::vec3 scale;
        float weight[3];
    };
    void accumulate(const BlendInput& in, std::vector<Slot>& slots);

    std::vector<Slot> total_;
    std::vector<Slot> layer_;
    std::vector<float> remaining_;  // three per target
    std::vector<std::uint8_t> driven_;
    std::vector<std::size_t> order_;
};

}  // namespace cr::anim
