/*
 * Runs the describe functions of the kit's components on the one shared TypeRegistry; a new
 * component needs its own call here, after EventStep's if it is a step.
 */
#include "kits/action/register_action.h"

#include "engine/core/reflect.h"
#include "kits/action/action_camera.h"
#include "kits/action/attack_trigger.h"
#include "kits/action/character_status.h"
#include "kits/action/dialogue_box.h"
#include "kits/action/dialogue_step.h"
#include "kits/action/event_activator.h"
#include "kits/action/event_step.h"
#include "kits/action/locomotion_animator.h"
#include "kits/action/look_step.h"
#include "kits/action/move_step.h"
#include "kits/action/object_step.h"
#include "kits/action/pop_in.h"
#include "kits/action/state_steps.h"
#include "kits/action/third_person_player.h"
#include "kits/action/wait_step.h"

namespace action {

void registerActionKitTypes() {
    cr::TypeRegistry& r = cr::TypeRegistry::instance();
    // The step base first: every step inherits its nextEvent operation.
    EventStep::describe(r);
    EventActivator::describe(r);
    // The move and look steps add their driver by its registered name, so that type must be
    // registered as well before they run on an object without one.
    MoveStep::describe(r);
    LookStep::describe(r);
    StopMoveLookStep::describe(r);
    WaitStep::describe(r);
    DialogueBox::describe(r);
    DialogueStep::describe(r);
    FreezeStep::describe(r);
    CameraLockStep::describe(r);
    SetVariableStep::describe(r);
    // This call also registers the ObjectAction enumeration that the step's action field uses.
    ObjectStep::describe(r);
    MessageStep::describe(r);
    SoundStep::describe(r);
    ThirdPersonPlayer::describe(r);
    LocomotionAnimator::describe(r);
    PopIn::describe(r);
    CharacterStatus::describe(r);
    AttackTrigger::describe(r);
    ActionCamera::describe(r);
}

}  // namespace action
