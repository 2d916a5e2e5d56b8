#pragma once
// The frog tests in the host: input, physics and animation, the frog types, assets from the build's
// generated frogs, scenes given as JSON text, and input set at the input step of chosen frames
// (input().everyFrame: the hook sees the frame number, counting from 1).
#include "tests/support/world_host.h"

#include <string>

namespace cr {
class Animator;
}

namespace frogtest {

class FrogWorld : public cr::test::WorldHost {
public:
    FrogWorld();
    /// Loads objects given as the JSON text of a scene's "objects" array; fails the test on an error.
    void load(const std::string& objectsJson);
    /// Frames of `dt` seconds (one physics step per frame by default).
    void frames(int n, double dt = 0.02) { WorldHost::frames(n, dt); }
};

/// JSON of a static floor 40 × 1 × 40 with its top at y = 0, turned by `roll` degrees about z.
std::string floorJson(float roll = 0);
/// Whether the animator's trigger is set now.
bool triggerSet(cr::Animator& animator, const std::string& name);

}  // namespace frogtest
