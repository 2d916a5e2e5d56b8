#pragma once
// Water that makes frogs swim: a trigger volume that tells every object inside it "Swim" when it
// comes in and again every stroke while it stays, so a frog in the water keeps paddling.
#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <vector>

namespace cr {
class Collider;
class SceneObject;
class TypeRegistry;
}  // namespace cr

namespace frogkit {

class SwimWater : public cr::Behaviour {
public:
    /// Seconds between "Swim" messages to an object that stays in the water.
    float strokeSeconds = 1.2f;
    /// Working state: who is in the water, and the seconds until each one's next stroke.
    std::vector<cr::Ref<cr::SceneObject>> swimmers;
    std::vector<float> untilStroke;

    static void describe(cr::TypeRegistry& registry);

    void onTriggerEntry(cr::Collider& other) override;
    void onTriggerExit(cr::Collider& other) override;
    void onFrame() override;
};

}  // namespace frogkit
