#pragma once
// Event steps that act on other objects: switch one on or off, destroy it, or spawn a template
// (ObjectStep); send a message (MessageStep); play a sound (SoundStep). Each lets the sequence go
// on at once.
#include "engine/assets/object_or_template.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "kits/action/event_step.h"

namespace action {

enum class ObjectAction { Enable = 0, Disable = 1, Spawn = 2, Destroy = 3 };

class ObjectStep : public EventStep {
public:
    ObjectAction action = ObjectAction::Enable;
    /// The object to switch or destroy, or the template to spawn.
    cr::ObjectOrTemplate target;
    /// Where a spawn appears (its world position and rotation); none means this object.
    cr::Ref<cr::SceneObject> spawnPoint;
    /// Sent to the enabled or spawned object; empty for none.
    std::string message;

    void activateStep() override;
    static void describe(cr::TypeRegistry& registry);
};

class MessageStep : public EventStep {
public:
    /// The receiver: this object when set; otherwise the player when `toPlayer`; otherwise the
    /// event's own object. No receiving behaviour is needed.
    cr::Ref<cr::SceneObject> receiver;
    bool toPlayer = false;
    std::string message;

    void activateStep() override;
    static void describe(cr::TypeRegistry& registry);
};

class SoundStep : public EventStep {
public:
    /// Plays on this source; none means the AudioSource of the event's own object.
    cr::Ref<cr::AudioSource> source;
    /// The clip; none plays the source's own clip.
    cr::AssetRef<cr::AudioClip> clip;
    /// 0..1, times the source's volume.
    float volume = 1;

    void activateStep() override;
    static void describe(cr::TypeRegistry& registry);
};

}  // namespace action
