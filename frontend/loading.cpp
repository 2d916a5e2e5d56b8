/*
 * Sets the music volume once at the start, then counts frames until it asks for the race scene.
 */
#include "frontend/loading.h"

#include "engine/assets/field_codecs.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/world.h"
#include "engine/platform/settings_store.h"

namespace cr {

void Loading::onStart() {
    world().time().timeScale = 1;
    // With nothing stored the music is silent.
    Music_Aud->setVolume(world().settings().getFloat("Music_Value", 0));
}

void Loading::onFrame() {
    load += 0.4f;
    // The counter goes on rising past 100, so `temp` keeps later frames from requesting the scene
    // again.
    if (load >= 100 && !temp) {
        temp = true;
        world().scenes().load(3);
    }
}

void Loading::describe(TypeRegistry& registry) {
    registry.component<Loading>("Loading")
        .field("Music_Aud", &Loading::Music_Aud)
        .privateField("load", &Loading::load)
        .privateField("temp", &Loading::temp);
}

}  // namespace cr
