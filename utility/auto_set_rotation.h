#pragma once
// Pins its object to the world origin every frame step, whatever moved it meanwhile. Despite the
// name it leaves the rotation alone: scenes rely on the name, and the object may still turn.
#include "engine/core/component.h"

namespace cr {
class TypeRegistry;
}

namespace utility {

class AutoSetRotation : public cr::Behaviour {
public:
    static void describe(cr::TypeRegistry& registry);

    void onFrame() override;
};

}  // namespace utility
