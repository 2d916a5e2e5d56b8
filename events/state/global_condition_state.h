#pragma once
// The world's global conditions: a few process-wide values that scripted events, creatures, the
// player and the camera consult to learn whether the world is frozen, who the player is and what
// the event variables hold. Plain data, so the action kit can write them too. They are created
// with the values below when the program starts and survive scene loads; nothing in the game
// resets them (tests do, through reset()).
//
// Every reader looks a flag up each time it runs; nobody caches one.
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

#include <array>
#include <cstdint>

namespace events {

struct GlobalConditionState {
    /// Event variables there are: eventVar is indexed 0..kEventVarCount − 1.
    static constexpr int kEventVarCount = 20;

    /// The player's scene object (registered by the attack trigger when it is created; an event
    /// step aimed at the player looks it up by tag while unset).
    inline static cr::Ref<cr::SceneObject> mainPlayer;
    /// Event variables that scripted events set and conditions compare with their thresholds.
    inline static std::array<std::int32_t, kEventVarCount> eventVar{};
    /// Everything holds still: creatures, player input and animation, skills, event activation.
    /// Set while a scripted event, a dialogue, a shop or a crafting menu runs.
    inline static bool freezeAll = false;
    /// Player control and map changes are suspended (mounting, riding, dismounting).
    inline static bool freezePlayer = false;
    /// A shop or crafting menu is open.
    inline static bool interacting = false;
    /// The follow camera stops following while an event locks it.
    inline static bool freezeCam = false;
    /// Index of the player profile chosen on the title screen.
    inline static std::int32_t playerId = 0;

    /// Back to the values the program starts with. For tests: the game never calls it.
    static void reset();
    /// Whether `index` names an event variable.
    static bool validEventId(int index) { return index >= 0 && index < kEventVarCount; }
};

}  // namespace events
