#pragma once
// A constant spin about the object's own axes, in scaled time: water wheels, windmills, coins.
// A time scale of 0 stops it.
#include "engine/core/component.h"

namespace cr {
class TypeRegistry;
}

namespace utility {

class RotateObjectC : public cr::Behaviour {
public:
    /// Degrees per second about the object's own x, y and z axes.
    float rotateX = 0;
    float rotateY = 5;
    float rotateZ = 0;

    static void describe(cr::TypeRegistry& registry);

    void onFrame() override;
};

}  // namespace utility
