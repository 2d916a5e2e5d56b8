#pragma once
// The dust a jump kicks up: a puff at the player's animal's feet as it leaves the ground and
// another as it lands. The puffs come from a particle emitter on this object (its look is in the
// scene's template); this behaviour keeps the object at the animal's feet and tells the emitter
// when to puff.
#include "engine/core/world.h"

namespace cr {
class TypeRegistry;
}  // namespace cr

namespace race {

class JumpDust : public cr::Behaviour {
public:
    static void describe(cr::TypeRegistry& registry);

    /// Particles in the take-off puff and in the landing puff.
    int takeOffCount = 18;
    int landingCount = 26;
    /// Puffs given so far, take-offs and landings together (working state, for tests and probes).
    int puffs = 0;

    enum class Phase { Ground, Rising, Falling, Dropping };
    enum class Puff { None, TakeOff, Landing };
    struct Step {
        Phase phase;
        Puff puff;
    };
    /// Where a jump stands after a frame: `jumping` is the player control's jump flag, `racing`
    /// whether the race runs (a jump before the start does not lift the animal), `verticalSpeed`
    /// the animal's body's (world units/second, up positive). A jump in the race takes off;
    /// once its time is over the animal falls under gravity, and the first frame its fall stops is
    /// the landing.
    static Step next(Phase phase, bool jumping, bool racing, float verticalSpeed);

    void onLateFrame() override;

private:
    Phase phase_ = Phase::Ground;
};

}  // namespace race
