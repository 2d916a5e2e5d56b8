#pragma once
// A UI element that draws something and can stop the pointer. Graphics paint in the order of the
// hierarchy (parents first, then children in order), so a later one is drawn over an earlier one
// and is the first to be hit.
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/ui/painter.h"
#include "engine/ui/rect.h"

namespace cr {
class TypeRegistry;
}  // namespace cr

namespace cr::ui {

/// Where a graphic is drawn this frame.
struct PaintContext {
    /// The element's rectangle in window pixels.
    Rect rect;
    /// Window pixels per reference pixel of its canvas.
    float scale = 1;
};

/// On its own (type "Graphic" in a file) it draws nothing and only stops the pointer: an invisible
/// touch area for a button or a touch control.
class Graphic : public Behaviour {
public:
    static void describe(TypeRegistry& registry);

    /// RGBA 0..1; multiplied by the tint of a button on the same object.
    Colour colour;
    /// Whether the graphic stops the pointer (and so passes it to a button or slider it belongs to).
    bool raycastTarget = true;

    virtual void paint(UiPainter& painter, const PaintContext& ctx) {}
    /// Whether a pointer at `p` (window pixels) is on this graphic.
    virtual bool hits(const Vec2& p, const PaintContext& ctx) const { return ctx.rect.contains(p); }

    /// `colour` times the tint of the first enabled tint source (a button) on the same object.
    Colour effectiveColour() const;
};

/// Something on an element's object that tints its image (buttons, touch buttons).
class TintSource {
public:
    virtual ~TintSource() = default;
    virtual Colour tint() const = 0;
};

/// Channel by channel product (a tint applied to a colour).
inline Colour modulate(const Colour& a, const Colour& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace cr::ui
