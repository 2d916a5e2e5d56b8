#include "events/global_condition.h"

#include "engine/assets/scene_loader.h"
#include "engine/assets/field_codecs.h"
#include "engine/core/world.h"

#include <spdlog/spdlog.h>

namespace events {

using namespace cr;

void GlobalConditionC::onStart() {
    if (checkFromStart) CheckCondition();
}

void GlobalConditionC::onFrame() {
    if (keepUpdate) CheckCondition();
}

void GlobalConditionC::CheckCondition() {
    if (!validEventId(eventId)) {
        // Reported and nothing else: the holder stays, so a keepUpdate holder reports it each frame.
        spdlog::error("IndexError: eventId {} is outside 0..{} in GlobalConditionC.CheckCondition on '{}'", eventId,
                      kEventVarCount - 1, name());
        return;
    }
    if (eventVar[static_cast<std::size_t>(eventId)] < conditionValue) return;
    SceneObject* target = targetObject.object.get();
    switch (eventAction) {
        case EvAction::Spawn: {
            // Only a template can be spawned; with none the check fails here and the holder stays.
            if (!targetObject.isTemplate()) throw MissingReference("targetObject is no template to spawn");
            Ref<SceneObject> made = instantiate(world(), targetObject.tpl, transform().position(), transform().rotation());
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
