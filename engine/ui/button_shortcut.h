#pragma once
// Lets a named input button (assets/input.json: a key, a gamepad button) press the UI button on the
// same object, as a finger on it would: only while the button is on screen and interactable, so a
// shortcut does nothing under a pause panel or while its canvas is switched off. Its click events
// run as they do for a tap (the jump sound and the jump, the boost sound and the boost).
#include "engine/core/component.h"

#include <string>

namespace cr {
class TypeRegistry;
}

namespace cr::ui {

class ButtonShortcut final : public Behaviour {
public:
    static void describe(TypeRegistry& registry);

    /// The named input button that presses it ("Jump", "Boost"); empty does nothing.
    std::string button;

    void onFrame() override;
};

}  // namespace cr::ui
