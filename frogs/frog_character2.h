#pragma once
// The physical frog body. Upright on the ground it walks by root motion with its rigid body's
// rotation frozen; a jump is a physical impulse up and toward the frog's left; in the air, or
// landed tilted or on its back, it is overturned: its rotation is free and, once on the ground,
// blended back toward the gyro object (an upright copy of its heading that follows it) until it
// stands nearly square again. Eating and swimming are animations only.
//
// The fields, the ground check, the righting and the gyro are the frog kit's physical frog body
// (kits/frog/physical_frog_body.h), which every physical frog shares; this body adds its jump.
#include "kits/frog/physical_frog_body.h"

namespace cr {
class TypeRegistry;
}

namespace frogs {

class FrogCharacter2 : public frogkit::PhysicalFrogBody {
public:
    static void describe(cr::TypeRegistry& registry);

protected:
    /// Up and to the frog's left, in its own axes: up − right.
    cr::Vec3 jumpDirection() const override;
};

}  // namespace frogs
