#pragma once
// The on-screen stick: a big ring near the bottom left. A finger (or the mouse) that goes down
// inside the stick's area becomes the stick's centre; the knob then follows it, and the value is how
// far it moved, -1..1 per axis with up positive, after a dead zone. Lifting the finger (or the stick
// being hidden) returns the value to 0.
#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/instance_list.h"
#include "engine/ui/pointer.h"

#include <optional>
#include <string>

namespace cr {

class TypeRegistry;

class TouchStick : public ui::Graphic, public ui::PointerTarget {
public:
    static void describe(TypeRegistry& registry);

    TouchStick();

    /// The input axes this stick drives.
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    /// Ring diameter, reference pixels; a full push moves the knob to the ring's edge.
    float ringSize = 240;
    /// Knob diameter, reference pixels.
    float knobSize = 110;
    /// 0..1 of a full push that counts as no push.
    float deadZone = 0.15f;
    /// RGBA 0..1.
    Colour ringColour{1, 1, 1, 0.35f};
    Colour knobColour{1, 1, 1, 0.85f};

    /// x right positive, y up positive, length at most 1.
    Vec2 value() const { return value_; }
    /// The value on one axis by name; 0 for an axis this stick does not drive.
    float axis(const std::string& name) const;
    bool held() const { return contact_.has_value(); }

    /// Gives an object without a RectTransform the default area: 360×360 reference pixels, 40 from
    /// the bottom-left corner.
    void onCreate() override;
    void onDisable() override { release(); }

    void paint(ui::UiPainter& painter, const ui::PaintContext& ctx) override;
    bool acceptsPointer() const override { return !contact_ && isActiveAndEnabled(); }
    void pointerDown(const ui::PointerEvent& e) override;
    void pointerMove(const ui::PointerEvent& e) override;
    void pointerUp(const ui::PointerEvent& e) override;
    void pointerCancel(long long contact) override;

protected:
    void onLiveStateChanged() override { listed_.follow(*this); }

private:
    void follow(const ui::PointerEvent& e);
    void release();

    Listed<TouchStick> listed_;
    std::optional<long long> contact_;
    Vec2 origin_{0};     // window pixels, where the finger went down
    Vec2 offset_{0};     // window pixels from the origin
    float scale_ = 1;    // window pixels per reference pixel when last touched
    Vec2 value_{0};
};

}  // namespace cr
