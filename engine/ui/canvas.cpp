/*
 * Registers the canvas's fields and the names of its scale modes with the type registry. These
 * three fields are what scaleFor and the drawing order work from.
 */
#include "engine/ui/canvas.h"

#include "engine/assets/field_codecs.h"

namespace cr::ui {

void Canvas::describe(TypeRegistry& registry) {
    registry.enumeration<ScaleMode>("ScaleMode", {{"Expand", ScaleMode::Expand}, {"MatchHeight", ScaleMode::MatchHeight},
                                                  {"MatchWidth", ScaleMode::MatchWidth}});
    registry.component<Canvas>("Canvas")
        .field("sortOrder", &Canvas::sortOrder)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("scaleMode", &Canvas::scaleMode);
}

}  // namespace cr::ui
