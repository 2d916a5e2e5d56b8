#pragma once
// Lets the player steer their animal: reads the on-screen stick every frame, moves and turns the
// animal by direct placement, picks idle or run, spends and regains stamina for the boost, jumps,
// and reacts to checkpoints, the finish and coins.
#include "engine/anim/clip.h"
#include "engine/assets/assets.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"

#include <vector>

namespace cr {
class TypeRegistry;
}  // namespace cr

namespace race {

class PlayerAnimatorC : public cr::Behaviour {
public:
    static void describe(cr::TypeRegistry& registry);

    static cr::Ref<PlayerAnimatorC> ins;

    bool Won = false;
    int checkPointNum = 0;                      // working state
    /// The course's checkpoints in order; index 3 is the finish line.
    std::vector<cr::Ref<cr::SceneObject>> Trigs;
    float moveHorizontal = 0;                   // working state, -1 left .. 1 right
    float moveVertical = 0;                     // working state, -1 back .. 1 forward
    float SpeedPlayer = 0;                      // working state, units per second
    float PlayerRotation = 75;                  // degrees per second
    float FwdId = 0.4f;
    float BckId = -0.22f;
    float LftId = -0.22f;
    float RgtId = 0.4f;
    /// Forward speed while boosting (units per second).
    float maxSpeed = 16;
    /// Forward speed without boost (units per second).
    float walkSpeed = 9;
    /// Rising speed during a jump (units per second).
    float JumpHeight = 15;
    cr::Ref<cr::SceneObject> StaminaBar;
    cr::Ref<cr::SceneObject> boosterEffect;
    bool race = false;
    cr::AssetRef<cr::anim::Clip> idleAnim, runAnim, JumpAnim;
    bool isBoosterActive = false;
    bool isJumping = false;                     // working state
    /// Stamina on a scale of 100.
    float TotalStamina = 100;
    /// Stamina spent per checkFly call while boosting.
    float costStamina = 0.5f;

    void onCreate() override;
    void onFrame() override;
    void onTriggerEntry(cr::Collider& other) override;

    void Jumping();
    void BoostPlayer();
    void funPlayNwAnim(std::string animationName);
    cr::Routine Wait_JumpGravity();
    void PlayerMovementFunct();
    void FixAnim();
    void checkFly();
};

}  // namespace race
