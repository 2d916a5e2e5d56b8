#include "race/effects_volume.h"

#include "engine/assets/field_codecs.h"
#include "engine/platform/settings_store.h"

namespace race {

void EffectsVolume::onStart() {
    // The race reads a missing effects volume as silence, as the controller does for its own sounds.
    const float v = world().settings().getFloat("Volume_Value", 0);
    for (auto& s : sources)
        if (s) s->setVolume(v);
}

void EffectsVolume::describe(cr::TypeRegistry& registry) {
    registry.component<EffectsVolume>("EffectsVolume").field("sources", &EffectsVolume::sources);
}

}  // namespace race
