#pragma once
// Root motion normally moves the animated object's transform. A component that owns the object's
// movement (a rigid body) implements this instead, so the motion goes through it and is not undone
// by the next physics step.
#include "engine/math/math.h"

namespace cr {

class RootMotionReceiver {
public:
    virtual ~RootMotionReceiver() = default;
    /// Called once per animation step while root motion is on (also with no motion, so the receiver
    /// knows the animation wants it still). `worldDelta` is the move of this step in world units and
    /// world axes; `rotationDelta` turns the object about its own axes: new world rotation = old
    /// world rotation * rotationDelta.
    virtual void applyRootMotion(const Vec3& worldDelta, const Quat& rotationDelta) = 0;
};

}  // namespace cr
