#pragma once
// The player's attack trigger. For now it only makes its object the registered player
// (mainPlayer) at its creation step; the combat behaviours add attacks, skills and pets to it.
#include "engine/core/component.h"

namespace cr {
class TypeRegistry;
}

namespace action {

class AttackTrigger : public cr::Behaviour {
public:
    void onCreate() override;
    static void describe(cr::TypeRegistry& registry);
};

}  // namespace action
