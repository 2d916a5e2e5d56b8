#pragma once
// A one-off push: at its first-run step it adds one force to a rigid body (its own object's unless
// another is named) and never acts again. Crates that slide off at the start of a scene, a log
// nudged into the current.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"

namespace cr {
class Rigidbody;
class TypeRegistry;
}  // namespace cr

namespace utility {

class AutoAddForce : public cr::Behaviour {
public:
    /// Newtons; multiplies `direction`.
    float force = 3500;
    /// The body to push; unset means the rigid body on this object, looked up at the first-run step.
    cr::Ref<cr::Rigidbody> target;
    /// World axes, not normalised: its length scales the push too.
    cr::Vec3 direction{0, 0, -1};

    static void describe(cr::TypeRegistry& registry);

    /// Pushes once, as a force acting over the next physics step (dv = force × step ÷ mass).
    void onStart() override;
};

}  // namespace utility
