/*
 * Lowers and raises an integer health, with `dead` as a latch that makes both operations return
 * early once health has run out.
 */
#include "kits/action/character_status.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/scene_object.h"
#include "engine/math/math.h"

#include <algorithm>
#include <cmath>

namespace action {

using namespace cr;

void CharacterStatus::applyDamage(int amount) {
    if (dead || amount <= 0) return;
    health = std::max(0, health - amount);
    if (health > 0) return;
    // Set before the message goes out, so a handler that deals more damage stops at the guard
    // above.
    dead = true;
    if (!deathMessage.empty()) object().sendMessage(deathMessage);
}

void CharacterStatus::heal(int amount) {
    if (dead || amount <= 0) return;
    const int cap = saturatingInt(std::max(0.0f, maxHealth));
    // Added in 64 bits, so a huge amount can't overflow int before the cap applies.
    health = static_cast<int>(std::min<long long>(cap, static_cast<long long>(health) + amount));
}

void CharacterStatus::describe(TypeRegistry& registry) {
    registry.component<CharacterStatus>("CharacterStatus")
        .field("health", &CharacterStatus::health)
        .field("maxHealth", &CharacterStatus::maxHealth)
        .field("deathMessage", &CharacterStatus::deathMessage)
        .privateField("dead", &CharacterStatus::dead)
        .op("applyDamage", &CharacterStatus::applyDamage)
        .op("heal", &CharacterStatus::heal);
}

}  // namespace action
