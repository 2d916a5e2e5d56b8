/*
 * Turns the state of the race into stick values and button presses, one frame at a time. onFrame
 * first releases the previous press, then looks for a result, then either presses the start button
 * or hands over to drive. All presses go through click, which shares releaseAt_ and cooldown_ with
 * runClick, so a single press is under way at a time. drive sets steering_ when it takes the axes,
 * and onDisable reads it to know whether there is anything to give back.
 */
#include "race/race_autopilot.h"

#include "engine/assets/field_codecs.h"
#include "engine/input/input.h"
#include "engine/input/ui_locator.h"
#include "engine/physics/box_collider.h"
#include "race/autopilot_steering.h"
#include "race/game_controller.h"
#include "race/player_animator.h"
#include "race/race_refs.h"

#include <algorithm>
#include <cmath>

namespace race {

using namespace cr;

void RaceAutopilot::onStart() {
    // Never on by default: only a run started with the autopilot flag drives the race.
    if (!world().flags().autopilot) {
        setEnabled(false);
        return;
    }
    // The jump spots stand still for the whole race; looked up once, not by tag every frame.
    for (SceneObject* spot : world().findAllWithTag("Jump")) jumpSpots_.emplace_back(spot);
}

// The overrides would otherwise outlive the autopilot and keep the stick pushed. When drive has
// not run since the last disable, the axes are left untouched.
void RaceAutopilot::onDisable() {
    if (!steering_) return;
    world().input().clearAxisOverride("Horizontal");
    world().input().clearAxisOverride("Vertical");
    steering_ = false;
}

bool RaceAutopilot::click(SceneObject& button) {
    // The cooldown runs from the press, not the release. With 0.25 seconds set below, a second
    // press is refused until that much unscaled time has been counted off, even though the pointer
    // is let go on the next frame.
    if (releaseAt_ || cooldown_ > 0) return false;
    std::optional<Vec2> centre;
    for (UiLocator* loc : uiLocators(world()))
        if ((centre = loc->screenCentre(button))) break;
    if (!centre) return false;
    world().input().setPointer(*centre, true);
    releaseAt_ = centre;
    cooldown_ = 0.25f;
    return true;
}

void RaceAutopilot::runClick() {
    if (releaseAt_) {
        world().input().setPointer(*releaseAt_, false);
        releaseAt_.reset();
    }
}

std::optional<Vec3> RaceAutopilot::activeCheckpoint(const PlayerAnimatorC& control) const {
    // Takes the first active entry in Trigs order and skips empty handles. With none active there
    // is no checkpoint to aim for, and the caller passes that on to aimPoint.
    for (const Ref<SceneObject>& t : control.Trigs)
        if (t && t->activeSelf()) return t->transform().position();
    return std::nullopt;
}

void RaceAutopilot::onFrame() {
    // A press made last frame is let go of first, so every press is a whole click.
    const bool pressing = releaseAt_.has_value();
    // This clears releaseAt_, which is why pressing is read beforehand. The cooldown below uses
    // unscaled time so that it still runs down while the game clock is stopped.
    runClick();
    cooldown_ -= world().time().unscaledDeltaTime;
    if (!GameController::ins) return;
    GameController& gc = *GameController::ins;
    if (world().flags().headless && quitAfterResult >= 0) {
        const bool result = (gc.wonPanel && gc.wonPanel->activeInHierarchy()) || (gc.lostPanel && gc.lostPanel->activeInHierarchy());
        if (result) {
            // The first frame with a panel up sets the count to 0 rather than adding its delta. At
            // 0.1 seconds a frame and a limit of 0.25, the count goes 0, 0.1, 0.2, 0.3, and the
            // run ends on the fourth such frame.
            resultShownFor_ = resultShownFor_ < 0 ? 0 : resultShownFor_ + world().time().unscaledDeltaTime;
            if (resultShownFor_ >= quitAfterResult) world().quit();
        }
    }
    // A frame that released a press does nothing more, so a release and a new press do not fall in
    // the same frame.
    if (pressing) return;
    if (!gc.startGame) {
        if (startButton && startButton->activeInHierarchy()) click(*startButton);
        return;
    }
    if (PlayerAnimatorC* control = playerControl(); control && control->enabled()) drive(*control);
}

void RaceAutopilot::drive(PlayerAnimatorC& control) {
    const Transform& t = control.transform();
    const Vec3 pos = t.position(), fwd = t.forward();
    routeIndex_ = nearestRoutePoint(route, pos, routeIndex_, 12);
    // aimPoints is raised to at least 1 before the cast, since a negative value would become a
    // huge unsigned count.
    const Vec3 aim = aimPoint(route, routeIndex_, static_cast<std::size_t>(std::max(aimPoints, 1)), pos, activeCheckpoint(control));
    Input& in = world().input();
    in.setAxisOverride("Vertical", 1);
    in.setAxisOverride("Horizontal", steerAxis(pos, fwd, aim, steerDeadZone));
    steering_ = true;

    if (jumpButton && !control.isJumping) {
        for (const Ref<SceneObject>& ref : jumpSpots_) {
            SceneObject* spot = ref.get();
            if (!spot || !spot->activeInHierarchy()) continue;
            const BoxCollider* box = spot->getComponent<BoxCollider>();
            const float half = box ? box->size().x * 0.5f : 6.0f;
            // A spot's half width comes from its box, so a box 8 wide gives 4, and 6 is used
            // without a box. Returning after an accepted press keeps boost from being tried as
            // well; a refused press lets the loop go on.
            if (spotAhead(pos, fwd, spot->transform().position(), -0.5f, jumpAhead, half) && click(*jumpButton)) return;
        }
    }
    // Boost on a full gauge when heading the right way (boost toggles, so only while it is off).
    if (boostButton && world().flags().autopilotBoosts && !control.isBoosterActive && control.TotalStamina >= boostAbove &&
        std::fabs(headingError(pos, fwd, aim)) <= boostHeading)
        click(*boostButton);
}

void RaceAutopilot::describe(cr::TypeRegistry& registry) {
    registry.component<RaceAutopilot>("RaceAutopilot")
        .field("route", &RaceAutopilot::route)
        .field("startButton", &RaceAutopilot::startButton)
        .field("jumpButton", &RaceAutopilot::jumpButton)
        .field("boostButton", &RaceAutopilot::boostButton)
        .field("boostAbove", &RaceAutopilot::boostAbove)
        .field("boostHeading", &RaceAutopilot::boostHeading)
        .field("jumpAhead", &RaceAutopilot::jumpAhead)
        .field("aimPoints", &RaceAutopilot::aimPoints)
        .field("steerDeadZone", &RaceAutopilot::steerDeadZone)
        .field("quitAfterResult", &RaceAutopilot::quitAfterResult);
}

}  // namespace race
