#pragma once
// The boost effect in the world: streaks of light that ride behind the player's animal. The player
// control switches this object on while boosting; while on it keeps to the animal and flickers its
// streaks.
#include "engine/core/world.h"

namespace cr {
class TypeRegistry;
}  // namespace cr

namespace race {

class BoostTrail : public cr::Behaviour {
public:
    static void describe(cr::TypeRegistry& registry);

    /// How much the streaks stretch and shrink (a share of their length), and how fast (1/seconds).
    float flicker = 0.3f;
    float rate = 18;

    void onEnable() override;
    void onLateFrame() override;

private:
    void follow();
    float clock_ = 0;
    std::vector<cr::Vec3> baseScales_;
};

}  // namespace race
