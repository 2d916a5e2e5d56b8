/*
 * Works out a UI element's rectangle from its parent's rectangle, its anchors, pivot, offset and
 * size. computeRect passes the members to layoutRect, which holds the whole rule and touches no
 * state.
 */
#include "engine/ui/rect_transform.h"

#include "engine/assets/field_codecs.h"

namespace cr::ui {

// Example: in a parent of 1280×720 at (0, 0), anchors and pivot (1, 1), offset (-20, -20) and size
// 100×50 put the pivot at (1260, 700) and the rectangle's corner at (1160, 650).
Rect layoutRect(const Rect& parent, const Vec2& anchorMin, const Vec2& anchorMax, const Vec2& pivot,
                const Vec2& anchoredPosition, const Vec2& size) {
    const float ax0 = parent.x + anchorMin.x * parent.width;
    const float ax1 = parent.x + anchorMax.x * parent.width;
    const float ay0 = parent.y + anchorMin.y * parent.height;
    const float ay1 = parent.y + anchorMax.y * parent.height;
    const float w = (ax1 - ax0) + size.x;
    const float h = (ay1 - ay0) + size.y;
    const float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    const float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    return Rect(px - pivot.x * w, py - pivot.y * h, w, h);
}

Rect RectTransform::computeRect(const Rect& parent) const {
    return layoutRect(parent, anchorMin, anchorMax, pivot, anchoredPosition, size);
}

// Equal anchors make the span zero, so `sz` becomes the plain size.
void RectTransform::place(const Vec2& anchor, const Vec2& offset, const Vec2& sz) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = offset;
    size = sz;
}

void RectTransform::describe(TypeRegistry& registry) {
    registry.component<RectTransform>("RectTransform")
        .field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("size", &RectTransform::size);
}

}  // namespace cr::ui
