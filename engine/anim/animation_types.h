#pragma once
// Registers the clip and animator assets and the Animation and Animator components (fields and
// operations) with the type registry. Call once at start-up; calling again is harmless.
namespace cr {

void registerAnimationTypes();

}  // namespace cr
