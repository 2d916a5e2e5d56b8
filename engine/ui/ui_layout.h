#pragma once
// One frame's layout of the retained UI: every drawn element of every drawn canvas, in paint order
// (canvases by sort order, then each canvas's hierarchy depth first), with its window rectangle.
// What is not in the layout is neither drawn nor hit: inactive objects, switched-off canvases and
// everything under them.
#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect.h"

#include <unordered_map>
#include <vector>

namespace cr::ui {

class Canvas;

struct UiElement {
    SceneObject* object = nullptr;
    /// The root canvas the element is drawn on.
    const Canvas* canvas = nullptr;
    /// Window pixels.
    Rect rect;
    /// Window pixels per reference pixel.
    float scale = 1;
    /// Index of the parent element, -1 for a canvas's own object.
    int parent = -1;
};

struct UiLayout {
    std::vector<UiElement> elements;
    std::unordered_map<const SceneObject*, int> index;

    /// The element of `obj`, or nullptr when it is not drawn now.
    const UiElement* find(const SceneObject& obj) const {
        auto it = index.find(&obj);
        return it == index.end() ? nullptr : &elements[static_cast<std::size_t>(it->second)];
    }
};

/// Lays out every drawn canvas of `world` for a window of `screen` pixels, and stores each
/// element's window rectangle in its RectTransform.
UiLayout layoutUi(World& world, const Vec2& screen);

/// Paints the layout's graphics in order.
void paintUi(const UiLayout& layout, UiPainter& painter, int width, int height);

/// What a press at a point reaches.
struct UiHit {
    /// The topmost graphic under the point that stops the pointer (none: nothing UI is there).
    Graphic* graphic = nullptr;
    /// The nearest enabled pointer target on the graphic's object or above it, and its element.
    PointerTarget* target = nullptr;
    Component* targetComponent = nullptr;
    int targetElement = -1;
};
UiHit hitTest(const UiLayout& layout, const Vec2& point);

/// The first enabled pointer target on `obj`, or nullptr.
PointerTarget* pointerTargetOn(const SceneObject& obj, Component** component = nullptr);

}  // namespace cr::ui
