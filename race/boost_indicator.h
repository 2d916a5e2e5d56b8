#pragma once
// Lights a glow round the boost button while the player's animal is boosting, so the toggle's
// state shows on the button as well as on the animal.
#include "engine/core/world.h"

namespace cr {
class TypeRegistry;
}  // namespace cr

namespace race {

class BoostIndicator : public cr::Behaviour {
public:
    static void describe(cr::TypeRegistry& registry);

    /// Shown while boosting.
    cr::Ref<cr::SceneObject> glow;

    void onFrame() override;
};

}  // namespace race
