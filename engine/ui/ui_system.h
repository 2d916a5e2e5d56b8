#pragma once
// The retained UI in the frame. In the input step it gives the pointer and the touches to buttons,
// sliders and the touch controls; in the render step (after the cameras) it paints. It also tells
// scripted input where an element is. All of these use the layout, which is made again only when
// something it depends on has changed since the last one: the screen size, an element's active
// flag, the hierarchy, a component added or removed, a canvas's switch, order or scaling, an
// element's anchors, pivot, offset or size. Texts and colours are read when painting, not laid out.
//
// Add it to the world after the device systems (SDL input, input scripts), so a press is seen in the
// frame it happens; added before them it is seen one frame later. Add it after the camera renderer,
// so the UI is painted over the 3D view.
#include "engine/core/system.h"
#include "engine/input/ui_locator.h"
#include "engine/ui/canvas_scale.h"
#include "engine/ui/painter.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/ui_layout.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace cr::ui {

class Canvas;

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
    /// The layout as the UI is now: the last one, or a new one when something changed.
    const UiLayout& relayout(World& world);
    /// Layouts made so far (a steady screen makes none).
    std::uint64_t layoutPasses() const { return layoutPasses_; }
    /// What a press at `p` (window pixels) would reach now.
    UiHit hitTest(World& world, const Vec2& p);
    /// Lets go of every finger and the mouse (a scene switch, the window losing focus).
    void cancelPointers() { router_.cancelAll(); }

private:
    Vec2 screen_{1280, 720};
    UiPainter* painter_ = nullptr;
    /// Whether the layout kept from before still holds for `world`.
    bool layoutHolds(const World& world) const;
    void remember(const World& world);

    UiLayout layout_;
    PointerRouter router_;
    std::uint64_t layoutPasses_ = 0;
    // The scene whose pictures the painter has loaded, hidden panels' too (-1: none yet).
    int preparedScene_ = -1;
    const World* preparedWorld_ = nullptr;
    // What the kept layout was made from, compared field by field before it is used again: the
    // world, the window, the hierarchy's epoch (objects made, removed or re-parented), every canvas
    // of the world with its switch, order, scaling and whether it is drawn, and every object the
    // layout walked (drawn or passed over) with its own active flag, its number of components and
    // the inputs of its RectTransform.
    struct CanvasInputs {
        const Canvas* canvas;
        bool drawn;
        bool enabled;
        int sortOrder;
        Vec2 referenceResolution;
        ScaleMode scaleMode;
    };
    struct ObjectInputs {
        const SceneObject* object;
        bool active;
        bool destroyed;
        std::size_t components;
        int rectIndex;  // its RectTransform among its components, -1 without one
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, size;
    };
    void rememberChildren(const SceneObject& obj);
    const World* laidOutWorld_ = nullptr;
    Vec2 laidOutScreen_{0, 0};
    std::uint64_t laidOutHierarchy_ = 0;
    std::vector<CanvasInputs> canvasInputs_;
    std::vector<ObjectInputs> objectInputs_;
};

}  // namespace cr::ui
