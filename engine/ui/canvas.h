#pragma once
// The root of a piece of screen UI. Every UI element under a canvas is laid out in the canvas's
// reference pixels and scaled to the window. A canvas switched off (its enabled switch) neither
// draws nor takes the pointer; its object stays active. A canvas under another canvas is a group
// of the outer one: switching it off hides its part, and its own scale and order are not used.
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/math/math.h"
#include "engine/ui/canvas_scale.h"
#include "engine/ui/instance_list.h"

namespace cr {
class TypeRegistry;
}  // namespace cr

namespace cr::ui {

class Canvas : public Behaviour {
public:
    static void describe(TypeRegistry& registry);

    Canvas() : listed_(this) {}

    /// Canvases draw in increasing order; a higher one is on top and takes the pointer first.
    /// Equal orders draw in creation order.
    int sortOrder = 0;
    /// The size the canvas is authored at (reference pixels).
    Vec2 referenceResolution{1280, 720};
    ScaleMode scaleMode = ScaleMode::Expand;

    CanvasScale scaleFor(const Vec2& screen) const { return computeCanvasScale(screen, referenceResolution, scaleMode); }

protected:
    void onLiveStateChanged() override { listed_.follow(*this); }

private:
    Listed<Canvas> listed_;
};

}  // namespace cr::ui
