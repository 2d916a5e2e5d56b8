#include "events/global_condition.h"

#include "engine/assets/scene_loader.h"
#include "engine/assets/field_codecs.h"
#include "engine/core/scene_error.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"

namespace events {

using namespace cr;

void GlobalConditionC::onStart() {
    if (checkFromStart) CheckCondition();
}

void GlobalConditionC::onFrame() {
    if (keepUpdate) CheckCondition();
}

void GlobalConditionC::CheckCondition() {
    // A bad index is a scene error that ends this check: nothing happens and the holder stays, so a
    // keepUpdate holder reports it each frame.
    if (checkedAt(eventVar, eventId, "eventVar") < conditionValue) return;
    SceneObject* target = targetObject.object.get();
    switch (eventAction) {
        case EvAction::Spawn: {
            // A template, or an object of the scene copied as it is now; with neither the check fails
            // here and the holder stays.
            Ref<SceneObject> made =
                spawnObjectOrTemplate(world(), targetObject, transform().position(), transform().rotation(), "targetObject");
            if (!sendMsgTo.empty()) made->sendMessage(sendMsgTo);
            break;
        }
        case EvAction::Enable:
            if (target) {
                target->setActive(true);
                if (!sendMsgTo.empty()) target->sendMessage(sendMsgTo);
            }
            break;
        case EvAction::Delete:
            if (target) world().destroy(*target);
            break;
        case EvAction::None:
            if (target && !sendMsgTo.empty()) target->sendMessage(sendMsgTo);
            break;
    }
    if (destroyWhenPass) world().destroy(object());
}

void GlobalConditionC::describe(TypeRegistry& registry) {
    // The process-wide state lives for the whole run; tests put it back before each test.
    Statics::add("GlobalConditionC.state", [] { GlobalConditionState::reset(); });
    registry.enumeration<EvAction>("EvAction", {{"Spawn", EvAction::Spawn},
                                               {"Enable", EvAction::Enable},
                                               {"Delete", EvAction::Delete},
                                               {"None", EvAction::None}});
    registry.component<GlobalConditionC>("GlobalConditionC")
        .field("eventId", &GlobalConditionC::eventId)
        .field("conditionValue", &GlobalConditionC::conditionValue)
        .field("targetObject", &GlobalConditionC::targetObject)
        .field("eventAction", &GlobalConditionC::eventAction)
        .field("sendMsgTo", &GlobalConditionC::sendMsgTo)
        .field("keepUpdate", &GlobalConditionC::keepUpdate)
        .field("checkFromStart", &GlobalConditionC::checkFromStart)
        .field("destroyWhenPass", &GlobalConditionC::destroyWhenPass);
}

}  // namespace events
