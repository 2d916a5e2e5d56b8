/*
 * Lets the player start events by looking at them. Each unfrozen frame first handles the trigger
 * key, then casts a ray to decide whether the prompt shows; the GUI pass only draws what that
 * frame step left in showUi. The key press casts its own ray, since showUi still holds the
 * previous result at that point.
 */
#include "events/player_activate_event.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/world.h"
#include "engine/gui/gui.h"
#include "engine/physics/physics.h"
#include "events/state/global_condition_state.h"
#include "kits/action/event_activator.h"
#include "kits/touch/touch_input.h"

namespace events {

using namespace cr;

// Only the object the ray hits counts: an untagged one in front hides a tagged one behind it.
SceneObject* PlayerActivateEvent::eventAhead() const {
    RaycastHit hit;
    if (!Physics::raycast(world(), transform().position(), transform().forward(), checkDistance, hit)) return nullptr;
    SceneObject* o = hit.object();
    return o && o->compareTag("TriggerEvent") ? o : nullptr;
}

void PlayerActivateEvent::onFrame() {
    // This leaves showUi at its last value, which is why onGuiPass() tests freezeAll again.
    if (GlobalConditionState::freezeAll) return;
    if (TouchInput::of(world()).getKeyDown(triggerKey)) ActivateEvent();
    showUi = eventAhead() != nullptr;
}

void PlayerActivateEvent::ActivateEvent() {
    SceneObject* target = eventAhead();
    if (!target) return;
    // Finding a target is not enough: its activator must use the KeyTrigger start condition, and
    // time must not be stopped.
    action::EventActivator& activator = target->require<action::EventActivator>();
    if (activator.startCondition == action::StartCondition::KeyTrigger && !GlobalConditionState::freezeAll &&
        world().time().timeScale != 0)
        activator.activate();
}

// On an 800 × 600 screen the label's corner lands at (350, 535).
void PlayerActivateEvent::onGuiPass() {
    if (!showUi || GlobalConditionState::freezeAll) return;
    Gui::label(promptRect(Gui::screenWidth(), Gui::screenHeight()), promptText(triggerKey), textStyle);
}

void PlayerActivateEvent::describe(TypeRegistry& registry) {
    registry.component<PlayerActivateEvent>("PlayerActivateEvent")
        .field("triggerKey", &PlayerActivateEvent::triggerKey)
        .field("checkDistance", &PlayerActivateEvent::checkDistance)
        .privateField("showUi", &PlayerActivateEvent::showUi)
        .field("textStyle", &PlayerActivateEvent::textStyle);
}

}  // namespace events
