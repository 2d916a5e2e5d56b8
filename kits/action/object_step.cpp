/*
 * Switches, destroys or spawns objects, sends messages and plays sounds, each as one immediate
 * action followed by nextEvent. Because nextEvent comes last, an exception thrown by the action
 * leaves it uncalled.
 */
#include "kits/action/object_step.h"

#include "engine/assets/scene_loader.h"
#include "engine/assets/field_codecs.h"
#include "engine/core/world.h"

namespace action {

using namespace cr;

void ObjectStep::activateStep() {
    switch (action) {
        case ObjectAction::Enable:
            // Activated first, so the object has been switched on before the message is sent.
            target.object->setActive(true);
            if (!message.empty()) target.object->sendMessage(message);
            break;
        // Disable and Destroy ignore the message field.
        case ObjectAction::Disable: target.object->setActive(false); break;
        case ObjectAction::Destroy: world().destroy(*target.object); break;
        case ObjectAction::Spawn: {
            // Only the position and rotation are passed on, not the scale of the spawn point.
            const Transform& at = spawnPoint ? spawnPoint->transform() : transform();
            Ref<SceneObject> made = spawnObjectOrTemplate(world(), target, at.position(), at.rotation(), "target");
            // When nothing was made the message is skipped, but the sequence still goes on.
            if (made && !message.empty()) made->sendMessage(message);
            break;
        }
    }
    nextEvent();
}

void MessageStep::activateStep() {
    subject(receiver, toPlayer).sendMessage(message);
    nextEvent();
}

void SoundStep::activateStep() {
    // The event's own object needs an AudioSource only when no source is set.
    AudioSource& s = source ? *source : object().require<AudioSource>();
    // The chosen clip is passed for this one shot, so the source's own clip field stays as it was.
    // A volume of 0.5 on a source at 0.8 plays at 0.4.
    s.playOneShot(clip.asset ? clip : s.clip, volume);
    nextEvent();
}

void ObjectStep::describe(TypeRegistry& registry) {
    // Registered ahead of the component whose action field has this type.
    registry.enumeration<ObjectAction>("ObjectAction", {{"Enable", ObjectAction::Enable},
                                                       {"Disable", ObjectAction::Disable},
                                                       {"Spawn", ObjectAction::Spawn},
                                                       {"Destroy", ObjectAction::Destroy}});
    registry.component<ObjectStep>("ObjectStep")
        .base<EventStep>()
        .field("action", &ObjectStep::action)
        .field("target", &ObjectStep::target)
        .field("spawnPoint", &ObjectStep::spawnPoint)
        .field("message", &ObjectStep::message);
}

void MessageStep::describe(TypeRegistry& registry) {
    registry.component<MessageStep>("MessageStep")
        .base<EventStep>()
        .field("receiver", &MessageStep::receiver)
        .field("toPlayer", &MessageStep::toPlayer)
        .field("message", &MessageStep::message);
}

void SoundStep::describe(TypeRegistry& registry) {
    registry.component<SoundStep>("SoundStep")
        .base<EventStep>()
        .field("source", &SoundStep::source)
        .field("clip", &SoundStep::clip)
        .field("volume", &SoundStep::volume);
}

}  // namespace action
