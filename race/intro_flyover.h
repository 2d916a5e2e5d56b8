#pragma once
// The intro camera: flies along its keys during the race's opening seconds, ending on the race
// camera's own place behind the player's start. The race controller switches it off after the intro.
#include "engine/core/world.h"

#include <vector>

namespace cr {
class TypeRegistry;
}  // namespace cr

namespace race {

class IntroFlyover : public cr::Behaviour {
public:
    static void describe(cr::TypeRegistry& registry);

    /// Seconds from the intro's start of each key, increasing.
    std::vector<float> times;
    /// Where the camera is at each key (world units).
    std::vector<cr::Vec3> positions;
    /// What it looks at, at each key (world units).
    std::vector<cr::Vec3> lookAts;

    void onEnable() override;
    void onLateFrame() override;

private:
    void place();
    float elapsed_ = 0;  // scaled seconds since the camera came on
};

}  // namespace race
