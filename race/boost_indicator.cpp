/*
 * Compares the glow with the player's boost flag each frame and switches it only when they differ;
 * a missing or disabled player control counts as not boosting.
 */
#include "race/boost_indicator.h"

#include "engine/assets/field_codecs.h"
#include "race/player_animator.h"
#include "race/race_refs.h"

namespace race {

void BoostIndicator::onFrame() {
    const PlayerAnimatorC* control = playerControl();
    const bool on = control && control->enabled() && control->isBoosterActive;
    if (glow && glow->activeSelf() != on) glow->setActive(on);
}

void BoostIndicator::describe(cr::TypeRegistry& registry) {
    registry.component<BoostIndicator>("BoostIndicator").field("glow", &BoostIndicator::glow);
}

}  // namespace race
