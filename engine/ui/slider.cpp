/*
 * Converts between a slider's value, its 0..1 position and window pixels. A press or drag runs
 * through dragTo, setNormalizedValue and setValue, which stores the value and calls the events;
 * paint goes the other way, from the value to the handle's centre. Both ways must use the same
 * handle diameter and travel, or the handle would drift from the pointer.
 */
#include "engine/ui/slider.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

namespace cr::ui {

namespace {

bool horizontal(SliderDirection d) { return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft; }
// Directions whose 0 end lies at the larger screen coordinate.
bool reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::BottomToTop; }

}  // namespace

float sliderHandleDiameter(const Rect& rect, SliderDirection dir, float handleSizePx) {
    if (handleSizePx > 0) return handleSizePx;
    return horizontal(dir) ? rect.height : rect.width;
}

float sliderNormalizedAt(const Rect& rect, SliderDirection dir, float d, const Vec2& p) {
    const bool h = horizontal(dir);
    const float start = (h ? rect.x : rect.y) + d * 0.5f;
    const float length = (h ? rect.width : rect.height) - d;
    // A slider no longer than its handle has no travel, and dividing by it would be meaningless;
    // the answer is 0 in each direction.
    if (length <= 0) return 0;
    const float t = clamp01(((h ? p.x : p.y) - start) / length);
    // Screen y grows downward, so bottom-to-top is the reversed vertical.
    return reversed(dir) ? 1 - t : t;
}

// Inverse of sliderNormalizedAt: with the same numbers, 0.25 gives 110 + 0.25 * 200 = 160. Without
// travel the centre stays at the start point.
Vec2 sliderHandleCentre(const Rect& rect, SliderDirection dir, float d, float t) {
    const bool h = horizontal(dir);
    const float along = reversed(dir) ? 1 - t : t;
    const float start = (h ? rect.x : rect.y) + d * 0.5f;
    const float length = std::max((h ? rect.width : rect.height) - d, 0.0f);
    const float pos = start + along * length;
    return h ? Vec2(pos, rect.y + rect.height * 0.5f) : Vec2(rect.x + rect.width * 0.5f, pos);
}

float Slider::constrain(float v) const {
    // std::clamp needs its bounds in order, and minValue may be the larger one.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::setValue(float v) {
    v = constrain(v);
    // Compares constrained values: with wholeNumbers, going from 3.1 to 3.4 is 3 both times and
    // calls nothing.
    const bool changed = v != value();
    // Stored before the events run, so a handler that reads value() gets the new one.
    value_ = v;
    if (changed) invokeEvents(world(), onValueChanged, Value(v));
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero.
    if (maxValue == minValue) return 0;
    // Also works for a range that runs down: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    return clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * clamp01(t)); }

void Slider::dragTo(const PointerEvent& e) {
    // handleSize is in reference pixels and the event's rectangle in window pixels; the scale
    // brings them to one unit, as in paint.
    const float d = sliderHandleDiameter(e.rect, direction, handleSize * e.scale);
    setNormalizedValue(sliderNormalizedAt(e.rect, direction, d, e.position));
}

void Slider::paint(UiPainter& painter, const PaintContext& ctx) {
    const Rect& r = ctx.rect;
    const Colour tint = interactable ? colour : modulate(colour, Colour{1, 1, 1, 0.5f});
    const bool h = horizontal(direction);
    const float d = sliderHandleDiameter(r, direction, handleSize * ctx.scale);
    // The track takes 40% of the thickness and is centred: a slider 20 pixels high gets a band of
    // 8, 6 pixels down.
    const float thick = (h ? r.height : r.width) * 0.4f;
    const Rect track = h ? Rect(r.x, r.y + (r.height - thick) * 0.5f, r.width, thick)
                         : Rect(r.x + (r.width - thick) * 0.5f, r.y, thick, r.height);
    ImagePaint p;
    p.rect = track;
    p.colour = modulate(trackColour, tint);
    p.cornerRadius = thick * 0.5f;
    painter.image(p);

    const Vec2 c = sliderHandleCentre(r, direction, d, normalizedValue());
    // The fill runs from the track's start to the handle's centre.
    Rect fill = track;
    // The reversed directions also move the fill's origin, so its far edge stays on the track's
    // end.
    if (direction == SliderDirection::LeftToRight) fill.width = c.x - track.x;
    else if (direction == SliderDirection::RightToLeft) { fill.width = track.xMax() - c.x; fill.x = c.x; }
    else if (direction == SliderDirection::TopToBottom) fill.height = c.y - track.y;
    else { fill.height = track.yMax() - c.y; fill.y = c.y; }
    if (fill.width > 0 && fill.height > 0) {
        p.rect = fill;
        p.colour = modulate(fillColour, tint);
        painter.image(p);
    }
    p.rect = Rect(c.x - d * 0.5f, c.y - d * 0.5f, d, d);
    p.colour = modulate(handleColour, tint);
    p.cornerRadius = d * 0.5f;
    painter.image(p);
}

// `value` is set through setValueWithoutNotify, which stores it raw; it is constrained on reading,
// so it may be set before the range. The setValue op does call the events.
void Slider::describe(TypeRegistry& registry) {
    registry.enumeration<SliderDirection>("SliderDirection",
                                          {{"LeftToRight", SliderDirection::LeftToRight}, {"RightToLeft", SliderDirection::RightToLeft},
                                           {"BottomToTop", SliderDirection::BottomToTop}, {"TopToBottom", SliderDirection::TopToBottom}});
    registry.component<Slider>("Slider")
        .base<Graphic>()
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("direction", &Slider::direction)
        .field("interactable", &Slider::interactable)
        .property("value", &Slider::value, &Slider::setValueWithoutNotify)
        .field("onValueChanged", &Slider::onValueChanged)
        .field("trackColour", &Slider::trackColour)
        .field("fillColour", &Slider::fillColour)
        .field("handleColour", &Slider::handleColour)
        .field("handleSize", &Slider::handleSize)
        .op("setValue", &Slider::setValue);
}

}  // namespace cr::ui
