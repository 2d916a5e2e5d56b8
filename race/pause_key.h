#pragma once
// Pauses the race from a named input button (Escape, the gamepad's Start), at any time the pause
// button would, and also before GO!, when the race display with its pause button is not up yet.
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

#include <string>

namespace cr {
class TypeRegistry;
}  // namespace cr

namespace race {

class PauseKey : public cr::Behaviour {
public:
    static void describe(cr::TypeRegistry& registry);

    /// The named input button of assets/input.json that pauses.
    std::string button = "Pause";
    /// The click the pause button makes (optional).
    cr::Ref<cr::AudioSource> click;

    void onFrame() override;
};

}  // namespace race
