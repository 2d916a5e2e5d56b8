/*
 * Turns a key press into a click on the button beside it, checked once per frame.
 */
#include "vehicles/run_button.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"

namespace vehicles {

void RunButton::describe(cr::TypeRegistry& registry) {
    registry.component<RunButton>("RunButton").field("keyPress", &RunButton::keyPress);
}

void RunButton::onFrame() {
    if (keyPress.empty() || !world().input().getKeyDown(keyPress)) return;
    // An object without a button ignores the key, so the component can stay there harmlessly.
    if (auto* button = object().getComponent<cr::ui::Button>()) button->invokeClick();
}

}  // namespace vehicles
