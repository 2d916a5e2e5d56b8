/*
 * Drives the frog by physics: `Move` stores the input after the base has had it, and
 * `onPhysicsStep` turns it into rotation and timed velocity kicks.
 */
#include "kits/frog/frog_character3.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"

#include <cmath>

namespace frogkit {

using namespace cr;

void FrogCharacter3::describe(TypeRegistry& registry) {
    registry.component<FrogCharacter3>("FrogCharacter3")
        .base<PhysicalFrogBody>()
        .field("hopSpeed", &FrogCharacter3::hopSpeed)
        .field("hopLift", &FrogCharacter3::hopLift)
        .field("hopInterval", &FrogCharacter3::hopInterval)
        .field("deadZone", &FrogCharacter3::deadZone)
        .field("turnRate", &FrogCharacter3::turnRate)
        .privateField("forwardInput", &FrogCharacter3::forwardInput)
        .privateField("turnInput", &FrogCharacter3::turnInput)
        .privateField("sinceHop", &FrogCharacter3::sinceHop);
}

void FrogCharacter3::Move(float v, float h) {
    PhysicalFrogBody::Move(v, h);
    forwardInput = v;
    turnInput = h;
}

void FrogCharacter3::onPhysicsStep() {
    const float dt = deltaTime();
    // Counts in the air too, so a frog that lands after a full interval can hop at once.
    sinceHop += dt;
    // Only a frog standing square on the ground pushes off or turns: in the air or lying tilted
    // the righting has it.
    if (!isGrounded || overturned) return;
    if (std::abs(turnInput) > deadZone) transform().rotate(kUp, turnInput * turnRate * dt, Space::World);
    // Backward input never hops, as this test takes no absolute value.
    if (forwardInput > deadZone && sinceHop >= hopInterval) {
        sinceHop = 0;
        // VelocityChange ignores mass. Half input at the defaults adds 1.1 forward but the full
        // 2.4 upward, since only the forward part is scaled.
        frogRigid->addForce(transform().forward() * (hopSpeed * forwardInput) + kUp * hopLift, ForceMode::VelocityChange);
    }
}

Vec3 FrogCharacter3::jumpDirection() const { return transform().forward() + transform().up(); }

}  // namespace frogkit
