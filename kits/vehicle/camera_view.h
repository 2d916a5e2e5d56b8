#pragma once
// How the chase camera frames one vehicle: its fixed viewpoints and the chase view's offsets. The
// race set-up hands these to the camera; the camera then reads the viewpoints from this very list.
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

#include <vector>

namespace cr {

class TypeRegistry;

struct CameraView {
    /// Fixed viewpoints carried by the vehicle (bonnet, bumper, roof), in switch order.
    std::vector<Ref<SceneObject>> switchView;
    /// Chase distance behind the vehicle (world units).
    float distance = 6.0f;
    /// Height of the chase view's pivot above the vehicle's origin (world units).
    float height = 1.6f;
    /// Degrees added to the vehicle's pitch for the chase view's pitch (looking down).
    float angle = 10.0f;

    static void describe(TypeRegistry& registry);
};

}  // namespace cr
