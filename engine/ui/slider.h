#pragma once
// A slider: a track with a fill and a round handle that a finger or the mouse drags. Its value runs
// from minValue to maxValue; every change, by drag or by code, calls the onValueChanged events with
// the new value as a float argument (entries of the list without an argument of their own get it).
#include "engine/core/reflect.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"

namespace cr::ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Graphic, public PointerTarget {
public:
    static void describe(TypeRegistry& registry);

    float minValue = 0;
    float maxValue = 1;
    /// Values are rounded to whole numbers.
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    bool interactable = true;
    EventList onValueChanged;
    /// RGBA 0..1 (each multiplied by the slider's colour).
    Colour trackColour{0.118f, 0.165f, 0.22f, 0.85f};
    Colour fillColour{0.498f, 0.749f, 0.302f, 1};
    Colour handleColour{1, 1, 1, 1};
    /// Handle diameter, reference pixels; 0 makes it as big as the slider is thick.
    float handleSize = 0;

    /// The value inside the current range (a range changed later re-clamps it).
    float value() const { return constrain(value_); }
    /// Clamps to the range (and rounds with wholeNumbers); calls onValueChanged when the value
    /// changed and only then.
    void setValue(float v);
    /// The same without calling the events (what a scene file sets).
    void setValueWithoutNotify(float v) { value_ = v; }
    /// 0..1 along the range.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void paint(UiPainter& painter, const PaintContext& ctx) override;
    bool acceptsPointer() const override { return interactable && isActiveAndEnabled(); }
    void pointerDown(const PointerEvent& e) override { dragTo(e); }
    void pointerMove(const PointerEvent& e) override { dragTo(e); }

private:
    float constrain(float v) const;
    void dragTo(const PointerEvent& e);
    float value_ = 0;
};

/// Handle diameter in window pixels for a slider drawn in `rect`.
float sliderHandleDiameter(const Rect& rect, SliderDirection dir, float handleSizePx);
/// The slider's 0..1 position under point `p` (window pixels), clamped.
float sliderNormalizedAt(const Rect& rect, SliderDirection dir, float handleDiameter, const Vec2& p);
/// Centre of the handle at 0..1 position `t`.
Vec2 sliderHandleCentre(const Rect& rect, SliderDirection dir, float handleDiameter, float t);

}  // namespace cr::ui
