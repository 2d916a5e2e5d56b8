#pragma once
// The retained UI in the frame. In the input step it lays out every drawn canvas and gives the
// pointer and the touches to buttons, sliders and the touch controls; in the render step (after the
// cameras) it lays out again and paints. It also tells scripted input where an element is.
//
// Add it to the world after the device systems (SDL input, input scripts), so a press is seen in the
// frame it happens; added before them it is seen one frame later. Add it after the camera renderer,
// so the UI is painted over the 3D view.
#include "engine/core/system.h"
#include "engine/input/ui_locator.h"
#include "engine/ui/painter.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/ui_layout.h"

#include <optional>

namespace cr::ui {

class UiSystem final : public System, public UiLocator {
public:
    /// Window size in pixels (1280×720 until told otherwise; the window layer sets it every frame).
    void setScreenSize(int width, int height);
    Vec2 screenSize() const { return screen_; }
    /// Where the UI is painted; none paints nothing (layout and input still run).
    void setPainter(UiPainter* painter) { painter_ = painter; }
    UiPainter* painter() const { return painter_; }

    void pollInput(World& world) override;
    void render(World& world) override;
    std::optional<Vec2> screenCentre(SceneObject& element) override;

    /// The layout made in this frame's latest step.
    const UiLayout& layout() const { return layout_; }
    /// Lays out now (tools and tests).
    const UiLayout& relayout(World& world);
    /// What a press at `p` (window pixels) would reach now.
    UiHit hitTest(World& world, const Vec2& p);
    /// Lets go of every finger and the mouse (a scene switch, the window losing focus).
    void cancelPointers() { router_.cancelAll(); }

private:
    Vec2 screen_{1280, 720};
    UiPainter* painter_ = nullptr;
    UiLayout layout_;
    PointerRouter router_;
};

}  // namespace cr::ui
