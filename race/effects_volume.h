#pragma once
// Sets sound effects that the race controller does not manage (button clicks, the jump and boost
// sounds) to the stored effects volume when the screen starts.
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

#include <vector>

namespace cr {
class TypeRegistry;
}  // namespace cr

namespace race {

class EffectsVolume : public cr::Behaviour {
public:
    static void describe(cr::TypeRegistry& registry);

    std::vector<cr::Ref<cr::AudioSource>> sources;

    void onStart() override;
};

}  // namespace race
