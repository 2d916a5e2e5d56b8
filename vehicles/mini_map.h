#pragma once
// Keeps an overhead camera 25 above the map plane over the current vehicle, turned with its
// heading, so the minimap rotates with the car.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace cr {
class TypeRegistry;
}

namespace vehicles {

class MiniMap final : public cr::Behaviour {
public:
    /// The map's ground plane; only its height is used.
    cr::Ref<cr::SceneObject> mapPlane;
    /// The overhead camera that draws the minimap.
    cr::Ref<cr::SceneObject> miniMapCamera;

    void onFrame() override;

    static void describe(cr::TypeRegistry& registry);
};

}  // namespace vehicles
