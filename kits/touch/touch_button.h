#pragma once
// An on-screen button that holds a virtual key (jump, boost, the event key) while a finger or the
// mouse is down on it. It needs a graphic that stops the pointer on its object or below it (a
// rounded image with an icon or label), and tints the image on its own object while held.
#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/instance_list.h"
#include "engine/ui/pointer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cr {

class TypeRegistry;

class TouchButton : public Behaviour, public ui::PointerTarget, public ui::TintSource {
public:
    static void describe(TypeRegistry& registry);

    TouchButton() : listed_(this) {}

    /// The virtual key this button holds, as TouchInput names keys ("Jump", "e").
    std::string key = "Jump";
    /// Tints of the image on this object, RGBA 0..1.
    Colour normalColour{1, 1, 1, 1};
    Colour pressedColour{0.7f, 0.7f, 0.7f, 1};

    bool held() const { return held_; }
    /// Whether it was held when frame `frame` began (before this frame's input).
    bool heldBefore(uint64_t frame) const { return changedFrame_ == frame ? heldAtChange_ : held_; }

    /// Gives an object without a RectTransform the default place: 140×140 reference pixels, 40 from
    /// the bottom-right corner (where the jump button goes).
    void onCreate() override;
    void onDisable() override;

    bool acceptsPointer() const override { return isActiveAndEnabled(); }
    void pointerDown(const ui::PointerEvent& e) override;
    void pointerUp(const ui::PointerEvent& e) override { lift(e.contact); }
    void pointerCancel(long long contact) override { lift(contact); }
    Colour tint() const override { return held_ ? pressedColour : normalColour; }

protected:
    void onLiveStateChanged() override { listed_.follow(*this); }

private:
    void lift(long long contact);
    void setHeld(bool on);

    Listed<TouchButton> listed_;
    std::vector<long long> contacts_;
    bool held_ = false;
    bool heldAtChange_ = false;
    uint64_t changedFrame_ = 0;
};

}  // namespace cr
