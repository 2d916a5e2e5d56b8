/*
 * Moves the trail onto the player's animal when enabled and again late in each frame, then
 * stretches its children along their own y axis by a sine of the running clock.
 */
#include "race/boost_trail.h"

#include "engine/assets/field_codecs.h"
#include "race/race_refs.h"

#include <cmath>

namespace race {

using namespace cr;

void BoostTrail::onEnable() {
    // Captured only once: a later enabling would find scales already altered by the flicker.
    if (baseScales_.empty())
        for (Transform* c : transform().children()) baseScales_.push_back(c->localScale());
    follow();
}

void BoostTrail::onLateFrame() {
    clock_ += deltaTime();
    follow();
    const auto& kids = transform().children();
    for (std::size_t i = 0; i < kids.size() && i < baseScales_.size(); ++i) {
        // At flicker 0.3 the factor runs from 0.7 to 1.3, with neighbouring streaks 2.1 radians
        // apart.
        const float f = 1 + flicker * std::sin(clock_ * rate + static_cast<float>(i) * 2.1f);
        kids[i]->setLocalScale({baseScales_[i].x, baseScales_[i].y * f, baseScales_[i].z});
    }
}

void BoostTrail::follow() {
    if (SceneObject* a = playerAnimal()) transform().setPositionAndRotation(a->transform().position(), a->transform().rotation());
}

void BoostTrail::describe(cr::TypeRegistry& registry) {
    registry.component<BoostTrail>("BoostTrail").field("flicker", &BoostTrail::flicker).field("rate", &BoostTrail::rate);
}

}  // namespace race
