/*
 * Checks each frame whether the named input button went down and, if the UI button beside it is
 * usable and on screen, calls its click events directly. No press is recorded, so the pressed tint
 * does not show.
 */
#include "engine/ui/button_shortcut.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/ui_locator.h"
#include "engine/ui/button.h"

namespace cr::ui {

void ButtonShortcut::describe(TypeRegistry& registry) {
    registry.component<ButtonShortcut>("ButtonShortcut").field("button", &ButtonShortcut::button);
}

void ButtonShortcut::onFrame() {
    if (button.empty() || !world().input().getButtonDown(button)) return;
    Button* target = object().getComponent<Button>();
    if (!target || !target->interactable || !target->isActiveAndEnabled()) return;
    // On screen means drawn this frame: active, under a canvas that is switched on.
    for (UiLocator* locator : uiLocators(world()))
        if (locator->screenCentre(object())) {
            // Returning at once gives one click per key press, even if several locators could
            // place the object.
            target->invokeClick();
            return;
        }
}

}  // namespace cr::ui
