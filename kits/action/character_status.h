#pragma once
// A character's standing: its health, and its death when the health runs out. The least the
// scripted scenes need; the combat behaviours build on it.
#include "engine/core/component.h"

#include <string>

namespace cr {
class TypeRegistry;
}

namespace action {

class CharacterStatus : public cr::Behaviour {
public:
    /// Current health points, 0..maxHealth.
    int health = 100;
    float maxHealth = 100;
    /// Sent to the own object when the health reaches 0; empty for none.
    std::string deathMessage;

    // Working state.
    bool dead = false;

    /// Takes `amount` points off (a negative amount does nothing); at 0 the character dies once.
    void applyDamage(int amount);
    /// Gives `amount` points back, up to maxHealth; the dead stay dead.
    void heal(int amount);

    static void describe(cr::TypeRegistry& registry);
};

}  // namespace action
