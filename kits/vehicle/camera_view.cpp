/*
 * Describes the camera framing of a vehicle to the registry as a record, not a component, with its
 * fields by name.
 */
#include "kits/vehicle/camera_view.h"

#include "engine/assets/field_codecs.h"

namespace cr {

void CameraView::describe(TypeRegistry& registry) {
    registry.record<CameraView>("CameraView")
        .field("switchView", &CameraView::switchView)
        .field("distance", &CameraView::distance)
        .field("height", &CameraView::height)
        .field("angle", &CameraView::angle);
}

}  // namespace cr
