#pragma once
// Plays the race as a person would, through the same on-screen controls, when the run was started
// with the autopilot (tests, attract mode): it presses the instruction panel's button when it
// shows, steers with the stick toward the next active checkpoint along the course, presses boost
// when stamina is high and the way ahead is straight, and presses jump at the jump spots ahead.
// Presses are real pointer presses at the buttons' centres on screen; the stick is the input
// state's "Horizontal"/"Vertical" overrides, which the touch layer takes as it takes a finger.
// In a headless run it ends the run a moment after the won or lost panel shows, so a whole race is
// one command (a windowed run stays on the result, as a person would).
#include "engine/core/world.h"

#include <optional>
#include <vector>

namespace cr {
class TypeRegistry;
}  // namespace cr

namespace race {

class PlayerAnimatorC;

class RaceAutopilot : public cr::Behaviour {
public:
    static void describe(cr::TypeRegistry& registry);

    /// Points along the course's centreline from the start to past the finish (world units).
    std::vector<cr::Vec3> route;
    /// The instruction panel's button, and the jump and boost buttons.
    cr::Ref<cr::SceneObject> startButton;
    cr::Ref<cr::SceneObject> jumpButton;
    cr::Ref<cr::SceneObject> boostButton;
    /// Boost is pressed when stamina (of 100) is at least this.
    float boostAbove = 95;
    /// ... and the heading is within this many degrees of the way ahead.
    float boostHeading = 20;
    /// Jump when a jump spot is this close ahead, world units.
    float jumpAhead = 4.5f;
    /// Route points ahead to aim at.
    int aimPoints = 2;
    /// No steering inside this many degrees.
    float steerDeadZone = 3;
    /// Headless, the run ends this many seconds of run time (unscaled: the result stops the game
    /// clock) after the won or lost panel shows; negative: it never ends the run.
    float quitAfterResult = 0.25f;

    void onStart() override;
    void onFrame() override;
    void onDisable() override;

private:
    void drive(PlayerAnimatorC& control);
    /// Starts a click on `button` (press now, release next frame); false when one is under way or
    /// the button is not on screen.
    bool click(cr::SceneObject& button);
    void runClick();
    std::optional<cr::Vec3> activeCheckpoint(const PlayerAnimatorC& control) const;

    std::vector<cr::Ref<cr::SceneObject>> jumpSpots_;
    std::size_t routeIndex_ = 0;
    std::optional<cr::Vec2> releaseAt_;  // window pixels of a press to let go of
    float cooldown_ = 0;                 // real seconds before the next press
    bool steering_ = false;
    float resultShownFor_ = -1;  // run-time seconds since the result showed; negative before
};

}  // namespace race
