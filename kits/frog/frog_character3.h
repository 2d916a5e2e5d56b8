#pragma once
// The frog kit's third frog body: the fields, operations and righting of the physical frog body,
// but it moves itself instead of being walked by root motion. Held forward, it hops: a physical
// kick forward and up each hop interval while it stands upright on the ground; held to a side, it
// turns on the spot. Its jump is an impulse forward and up: (forward + up) × jumpSpeed.
#include "kits/frog/physical_frog_body.h"

namespace cr {
class TypeRegistry;
}

namespace frogkit {

class FrogCharacter3 : public PhysicalFrogBody {
public:
    /// Forward speed a full-forward hop kicks the frog to, world units per second.
    float hopSpeed = 2.2f;
    /// Upward speed of each hop, world units per second.
    float hopLift = 2.4f;
    /// Seconds between hops while held forward (the hop clip's length suits it).
    float hopInterval = 0.5f;
    /// Input below this counts as none (forward and turn alike).
    float deadZone = 0.1f;
    /// Degrees per second it turns at full turn input, standing upright on the ground.
    float turnRate = 120;
    /// Working state: the input last given to Move, and seconds since the last hop.
    float forwardInput = 0;
    float turnInput = 0;
    float sinceHop = 0;

    static void describe(cr::TypeRegistry& registry);

    /// Hops and turns from the last input (physics time).
    void onPhysicsStep() override;
    void Move(float v, float h) override;

protected:
    cr::Vec3 jumpDirection() const override;
};

}  // namespace frogkit
