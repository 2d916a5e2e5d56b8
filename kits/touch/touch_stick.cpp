/*
 * Turns the drag of one finger into a two-axis value and draws the ring and knob. pointerDown
 * stores the contact and makes its position the origin; moves of that same contact then go through
 * follow, which derives the offset and the value, and release zeroes both. While a contact is held
 * acceptsPointer is false, so the stick turns down further fingers. paint reads the same origin
 * and offset, so the knob shows the drag that produced the value.
 */
#include "kits/touch/touch_stick.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "kits/touch/stick_math.h"

namespace cr {

TouchStick::TouchStick() : listed_(this) {}

float TouchStick::axis(const std::string& name) const {
    // If both axes carry the same name, the horizontal one answers.
    if (name == horizontalAxis) return value_.x;
    if (name == verticalAxis) return value_.y;
    return 0;
}

void TouchStick::onCreate() {
    if (object().getComponent<ui::RectTransform>()) return;
    object().addComponent<ui::RectTransform>().place({0, 1}, {40, -40}, {360, 360});
}

void TouchStick::pointerDown(const ui::PointerEvent& e) {
    contact_ = e.contact;
    origin_ = e.position;
    offset_ = Vec2(0);
    scale_ = e.scale;
    // The press itself is no push, wherever in the area the finger lands; the value grows with
    // movement from there.
    value_ = Vec2(0);
}

void TouchStick::follow(const ui::PointerEvent& e) {
    // Moves of another contact, or ones that come after a release, change nothing.
    if (!contact_ || *contact_ != e.contact) return;
    scale_ = e.scale;
    offset_ = e.position - origin_;
    // ringSize is a diameter, so half of it is the full travel: 240 at a scale of 2 needs 240
    // window pixels.
    value_ = stickValue(offset_, ringSize * 0.5f * scale_, deadZone);
}

void TouchStick::pointerMove(const ui::PointerEvent& e) { follow(e); }

void TouchStick::pointerUp(const ui::PointerEvent& e) {
    if (contact_ && *contact_ == e.contact) release();
}

void TouchStick::pointerCancel(long long contact) {
    if (contact_ && *contact_ == contact) release();
}

void TouchStick::release() {
    // With no contact, paint goes back to the centre of the element's rect, and the zeroed offset
    // puts the knob in the middle of the ring.
    contact_.reset();
    offset_ = Vec2(0);
    value_ = Vec2(0);
}

void TouchStick::paint(ui::UiPainter& painter, const ui::PaintContext& ctx) {
    const float ring = ringSize * ctx.scale;
    const float knob = knobSize * ctx.scale;
    const Vec2 centre = contact_ ? origin_ : ctx.rect.centre();
    // The knob's centre stops at the ring's edge, so at full push half the knob hangs over it.
    const Vec2 k = centre + knobOffset(offset_, ring * 0.5f);
    ui::ImagePaint p;
    p.rect = Rect(centre.x - ring * 0.5f, centre.y - ring * 0.5f, ring, ring);
    p.colour = ui::modulate(ringColour, colour);
    p.cornerRadius = ring * 0.5f;
    painter.image(p);
    // A darker disc inside the ring, so it reads as a ring over bright grass and sky.
    const float inner = ring * 0.82f;
    p.rect = Rect(centre.x - inner * 0.5f, centre.y - inner * 0.5f, inner, inner);
    p.colour = ui::modulate(Colour{0.118f, 0.165f, 0.22f, 0.3f}, colour);
    p.cornerRadius = inner * 0.5f;
    painter.image(p);
    p.rect = Rect(k.x - knob * 0.5f, k.y - knob * 0.5f, knob, knob);
    p.colour = ui::modulate(knobColour, colour);
    p.cornerRadius = knob * 0.5f;
    painter.image(p);
}

void TouchStick::describe(TypeRegistry& registry) {
    registry.component<TouchStick>("TouchStick")
        .base<ui::Graphic>()
        .field("horizontalAxis", &TouchStick::horizontalAxis)
        .field("verticalAxis", &TouchStick::verticalAxis)
        .field("ringSize", &TouchStick::ringSize)
        .field("knobSize", &TouchStick::knobSize)
        .field("deadZone", &TouchStick::deadZone)
        .field("ringColour", &TouchStick::ringColour)
        .field("knobColour", &TouchStick::knobColour);
}

}  // namespace cr
