#pragma once
// Where a UI element sits inside its parent's rectangle. All values are reference pixels of the
// canvas (1280×720 by default) or fractions of the parent; y grows downward, (0, 0) is the top left.
//
//   anchorMin/anchorMax  fractions of the parent: equal anchors pin a point, different ones stretch
//   pivot                the element's own point (fractions of its size) that is placed
//   anchoredPosition     offset of the pivot from the anchor point (reference pixels)
//   size                 added to the anchors' span: with equal anchors it is the plain size; with
//                        stretched anchors 0 fills the span and -20 leaves 10 pixels on each side
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/ui/rect.h"

namespace cr {
class TypeRegistry;
}  // namespace cr

namespace cr::ui {

class RectTransform : public Component {
public:
    static void describe(TypeRegistry& registry);

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    /// Reference pixels.
    Vec2 anchoredPosition{0, 0};
    /// Reference pixels.
    Vec2 size{100, 100};

    /// This element's rectangle inside `parent` (both in reference pixels).
    Rect computeRect(const Rect& parent) const;

    /// Where the last layout put the element, in window pixels (top-left origin). Zero size before
    /// the first layout or while the element is not drawn.
    const Rect& screenRect() const { return screenRect_; }
    void setScreenRect(const Rect& r) { screenRect_ = r; }

    /// Sets anchors, pivot and offset so the element is `size` pixels at a corner or edge of its
    /// parent: `anchor` (0..1 each) is used for anchorMin, anchorMax and pivot.
    void place(const Vec2& anchor, const Vec2& offset, const Vec2& size);

private:
    Rect screenRect_;
};

/// The pure rule behind RectTransform::computeRect.
Rect layoutRect(const Rect& parent, const Vec2& anchorMin, const Vec2& anchorMax, const Vec2& pivot,
                const Vec2& anchoredPosition, const Vec2& size);

}  // namespace cr::ui
