/*
 * Tracks one press per contact and turns a press and release into a click. pointerDown adds an
 * entry, pointerMove updates whether that contact is still over the button, and pointerUp or
 * pointerCancel removes it. The tint is worked out from the same list, so it needs no state of its
 * own.
 */
#include "engine/ui/button.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/world.h"

#include <algorithm>

namespace cr::ui {

void Button::invokeClick() { invokeEvents(world(), onClick); }

bool Button::isPressed() const {
    // With two fingers down and one slid off, the other still keeps the button pressed.
    return std::any_of(presses_.begin(), presses_.end(), [](const Press& p) { return p.over; });
}

bool Button::acceptsPointer() const { return interactable && isActiveAndEnabled(); }

void Button::pointerDown(const PointerEvent& e) { presses_.push_back({e.contact, true}); }

void Button::pointerMove(const PointerEvent& e) {
    for (Press& p : presses_) if (p.contact == e.contact) p.over = e.over;
}

void Button::pointerUp(const PointerEvent& e) {
    auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.contact == e.contact; });
    // A press already dropped by a cancel or by onDisable cannot click.
    if (it == presses_.end()) return;
    // Erased before the events run, so a handler already sees this press as ended.
    presses_.erase(it);
    // Only a release over the button that is still usable clicks: sliding off cancels, and so
    // does the button going grey while held.
    if (e.over && interactable && isActiveAndEnabled()) invokeClick();
}

void Button::pointerCancel(long long contact) {
    std::erase_if(presses_, [&](const Press& p) { return p.contact == contact; });
}

Colour Button::tint() const {
    if (!interactable) return disabledColour;
    return isPressed() ? pressedColour : normalColour;
}

void Button::describe(TypeRegistry& registry) {
    registry.component<Button>("Button")
        .field("interactable", &Button::interactable)
        .field("normalColour", &Button::normalColour)
        .field("pressedColour", &Button::pressedColour)
        .field("disabledColour", &Button::disabledColour)
        .field("onClick", &Button::onClick)
        .op("invokeClick", &Button::invokeClick);
}

}  // namespace cr::ui
