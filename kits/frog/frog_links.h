#pragma once
// What the frog kit needs of the frog behaviours, which live above the kits: the selector hands
// the player's control from frog to frog, tunes each frog's jump, and points the follow camera at
// the chosen frog's viewpoint. The behaviours implement these; the kit never names them.
#include "engine/core/ref.h"

namespace cr {
class SceneObject;
}

namespace frogkit {

/// An input behaviour that drives one frog from the player's input.
class FrogControl {
public:
    virtual ~FrogControl() = default;
    /// On: the player's input drives this frog. Off: it stops reading input and leaves the frog
    /// standing (no forward or turn input left behind).
    virtual void setDriven(bool on) = 0;
};

/// A frog body whose jump can be tuned.
class FrogJumpTuning {
public:
    virtual ~FrogJumpTuning() = default;
    /// Scale of the jump impulse.
    virtual void setJumpSpeed(float speed) = 0;
};

/// A camera that follows a target object.
class FrogViewFollower {
public:
    virtual ~FrogViewFollower() = default;
    virtual void setFollowTarget(const cr::Ref<cr::SceneObject>& target) = 0;
};

}  // namespace frogkit
