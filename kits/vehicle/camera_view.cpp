#include "kits/vehicle/camera_view.h"

#include "engine/core/reflect.h"

namespace cr {

void CameraView::describe(TypeRegistry& registry) {
    registry.record<CameraView>("CameraView")
        .field("switchView", &CameraView::switchView)
        .field("distance", &CameraView::distance)
        .field("height", &CameraView::height)
        .field("angle", &CameraView::angle);
}

}  // namespace cr
