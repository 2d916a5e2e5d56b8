#pragma once
// Elements that respond to the pointer (buttons, sliders, the touch stick). The UI system finds the
// topmost graphic under a finger or the mouse and gives the press to the nearest pointer target on
// that graphic's object or above it; that target then owns the contact until it lifts.
#include "engine/math/math.h"
#include "engine/ui/rect.h"

namespace cr::ui {

/// The mouse is one contact; each finger is another, by its id.
inline constexpr long long kMouseContact = -1;

struct PointerEvent {
    long long contact = kMouseContact;
    /// Window pixels, top-left origin.
    Vec2 position{0};
    /// The target's rectangle (window pixels) and its canvas's window pixels per reference pixel.
    Rect rect;
    float scale = 1;
    /// The contact is over this target now (it is the topmost target under it).
    bool over = true;
};

class PointerTarget {
public:
    virtual ~PointerTarget() = default;
    /// Whether a press may start here now. A target that refuses still stops the press: nothing
    /// below it gets it (a greyed-out button is not clicked through).
    virtual bool acceptsPointer() const { return true; }
    virtual void pointerDown(const PointerEvent& e) {}
    virtual void pointerMove(const PointerEvent& e) {}
    /// The contact lifted; `e.over` says whether it was still over this target.
    virtual void pointerUp(const PointerEvent& e) {}
    /// The contact was taken away (the target was hidden, switched off or destroyed while held).
    virtual void pointerCancel(long long contact) {}
};

}  // namespace cr::ui
