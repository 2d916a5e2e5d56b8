/*
 * Collects the contacts that are down on the button and derives one held flag from them: a press
 * sets it, and lifting the last contact or disabling the button clears it. Changes to the flag go
 * through setHeld, which also notes the state before the frame's first change, so that heldBefore
 * can tell a new press from a hold.
 */
#include "kits/touch/touch_button.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>

namespace cr {

void TouchButton::setHeld(bool on) {
    if (on == held_) return;
    const uint64_t frame = world().time().frameCount;
    // Several changes in one frame keep the state the frame began with.
    if (changedFrame_ != frame) {
        // A press and release both inside frame 10 leave this false, so heldBefore(10) is false.
        heldAtChange_ = held_;
        changedFrame_ = frame;
    }
    held_ = on;
}

void TouchButton::pointerDown(const ui::PointerEvent& e) {
    contacts_.push_back(e.contact);
    setHeld(true);
}

void TouchButton::lift(long long contact) {
    std::erase(contacts_, contact);
    if (contacts_.empty()) setHeld(false);
}

void TouchButton::onCreate() {
    if (object().getComponent<ui::RectTransform>()) return;
    object().addComponent<ui::RectTransform>().place({1, 1}, {-40, -40}, {140, 140});
}

void TouchButton::onDisable() {
    contacts_.clear();
    setHeld(false);
}

void TouchButton::describe(TypeRegistry& registry) {
    registry.component<TouchButton>("TouchButton")
        .field("key", &TouchButton::key)
        .field("normalColour", &TouchButton::normalColour)
        .field("pressedColour", &TouchButton::pressedColour);
}

}  // namespace cr
