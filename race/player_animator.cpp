/*
 * Turns touch input into the player's movement, animation, boost and checkpoint progress. onFrame
 * reads startGame and the axes, then runs PlayerMovementFunct, which moves the animal and calls
 * FixAnim, which calls checkFly to set speed and stamina. As the speed is set after the move, a
 * boost takes effect on the next frame. Jumping runs alongside as a routine that holds isJumping
 * up, and the trigger handler reports the finish to the GameController, which must be live
 * throughout.
 */
#include "race/player_animator.h"

#include "engine/assets/field_codecs.h"
#include "engine/anim/animation.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/math/math.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/image.h"
#include "kits/touch/touch_input.h"
#include "engine/core/scene_error.h"
#include "race/game_controller.h"

namespace race {

using namespace cr;

Ref<PlayerAnimatorC> PlayerAnimatorC::ins;

void PlayerAnimatorC::onCreate() {
    if (!ins) ins = this;
}

void PlayerAnimatorC::onFrame() {
    const float dt = deltaTime();
    race = GameController::ins->startGame;
    TouchInput touch = TouchInput::of(world());
    moveHorizontal = touch.getAxis("Horizontal");
    moveVertical = touch.getAxis("Vertical");
    if (race && isJumping) {
        // JumpHeight acts as a climbing speed: the rise is JumpHeight times the seconds isJumping
        // lasts. At 2 over a 1.5 second clip the animal climbs 3 units and gains 1.2 forward.
        // Before the race the clip plays without this lift.
        transform().translate({0, JumpHeight * dt, 0}, Space::Self);
        transform().translate({0, 0, 0.8f * dt}, Space::Self);
    }
    PlayerMovementFunct();
}

void PlayerAnimatorC::PlayerMovementFunct() {
    const float dt = deltaTime();
    const float h = moveHorizontal, v = moveVertical;
    if (race) {
        if (v > FwdId) transform().translate({0, 0, SpeedPlayer * dt}, Space::Self);
        // Backing up has its own fixed speed, which the booster does not change.
        if (v < BckId) transform().translate({0, 0, -0.5f * dt}, Space::Self);
        if (h > RgtId) transform().rotate({0, PlayerRotation * dt, 0}, Space::Self);
        if (h < LftId) transform().rotate({0, -PlayerRotation * dt, 0}, Space::Self);
    }
    FixAnim();
}

void PlayerAnimatorC::FixAnim() {
    const float h = moveHorizontal, v = moveVertical;
    const bool j = isJumping;
    if (h == 0 && v == 0 && !j) object().require<Animation>().crossFade(idleAnim);
    // Leaving here during a jump keeps the run clip from replacing the jump clip, and holds speed
    // and stamina as they were.
    if (j) return;
    // The rows are not exclusive: each one that holds calls checkFly once, in this order.
    if (v > FwdId && h < RgtId && h > LftId) checkFly();
    if (v > FwdId && h > RgtId && h > LftId) checkFly();
    if (v > FwdId && h < RgtId && h < LftId) checkFly();
    if (h > RgtId && v < FwdId && v > BckId) checkFly();
    if (h < LftId && v < FwdId && v > BckId) checkFly();
    if (v < BckId) checkFly();
    // When this row holds, the one for backing up has held too, so checkFly runs a second time and
    // stamina moves two steps in the frame.
    if (h > RgtId && v < FwdId && v < BckId) checkFly();
    if (h < LftId && v < FwdId && v < BckId) checkFly();
}

void PlayerAnimatorC::checkFly() {
    // Drawn before the change below, so the bar shows the stamina this call started with; 75 fills
    // 0.75.
    StaminaBar->require<ui::Image>().fillAmount = TotalStamina / 100;
    Animation& anim = object().require<Animation>();
    if (!isBoosterActive) {
        boosterEffect->setActive(false);
        SpeedPlayer = walkSpeed;
        anim.crossFade(runAnim);
        if (TotalStamina < 100) TotalStamina += 0.1f;
        return;
    }
    boosterEffect->setActive(true);
    SpeedPlayer = maxSpeed;
    anim.crossFade(runAnim);
    if (TotalStamina > 0) TotalStamina -= costStamina;
    // An empty bar ends the boost by itself. With 0.3 left and a cost of 0.5 stamina falls to -0.2
    // and the flag drops, but the effect and maxSpeed stay until the next checkFly.
    if (TotalStamina <= 0) isBoosterActive = false;
}

void PlayerAnimatorC::Jumping() {
    // A second routine during a jump would overlap the first, whose end would bring gravity back
    // in the middle of the new jump.
    if (!isJumping) startRoutine("Wait_JumpGravity");
}

void PlayerAnimatorC::BoostPlayer() { isBoosterActive = !isBoosterActive; }

void PlayerAnimatorC::funPlayNwAnim(std::string animationName) { object().require<Animation>().crossFade(animationName); }

Routine PlayerAnimatorC::Wait_JumpGravity() {
    isJumping = true;
    Animation& anim = object().require<Animation>();
    anim.state(JumpAnim).setSpeed(0.56f);
    anim.crossFade(JumpAnim);
    // Gravity is off while onFrame lifts the animal, otherwise the body's fall would work against
    // the steady climb.
    object().require<Rigidbody>().setUseGravity(false);
    // The clip's own length, not stretched by the slower playback.
    co_await waitSeconds(anim.clipLength(JumpAnim));
    object().require<Rigidbody>().setUseGravity(true);
    // Lowering the flag ends the lift, lets Jumping start again and tells JumpDust that the fall
    // begins.
    isJumping = false;
}

void PlayerAnimatorC::onTriggerEntry(Collider& otherCollider) {
    // Animals whose player control is switched off meet the same triggers; they must not count
    // checkpoints or collect coins.
    if (!enabled()) return;
    SceneObject& other = otherCollider.object();
    GameController& gc = *GameController::ins;
    if (other.compareTag("Trigs")) {
        checkPointNum += 1;
        // Counting from 0, the first trigger turns Trigs[1] on and Trigs[0] off, and the fourth
        // ends the race and turns Trigs[3] off. Trigs therefore needs at least four entries, in
        // course order.
        if (checkPointNum < 4) {
            cr::checkedAt(Trigs, checkPointNum, "Trigs")->setActive(true);
            cr::checkedAt(Trigs, checkPointNum - 1, "Trigs")->setActive(false);
        } else {
            // The controller's Lost flag decides the outcome, so it has to be settled before the
            // last trigger is reached.
            if (!gc.Lost) {
                Won = true;
                gc.GameWon();
            } else {
                Won = false;
                gc.GameLost();
            }
            // Stops the race clock and, from the next onFrame, the player's movement. GameWon
            // leaves the time scale alone, so it is set to 0 below for both outcomes.
            gc.startGame = false;
            cr::checkedAt(Trigs, checkPointNum - 1, "Trigs")->setActive(false);
            world().time().timeScale = 0;
        }
    }
    if (other.compareTag("Coins")) {
        Settings& s = world().settings();
        // Stored at once, so coins are kept even when the race is lost. The sum stops at the int
        // limit instead of wrapping.
        s.setInt("allCoins", saturatingAdd(s.getInt("allCoins", 0), 1));
        gc.Coin_Taken->play();
        // Removing the coin keeps it from being counted again.
        world().destroy(other);
    }
}

// Wait_JumpGravity is started by its string, so the name registered here and the one in Jumping
// must change together.
void PlayerAnimatorC::describe(cr::TypeRegistry& registry) {
    registry.component<PlayerAnimatorC>("PlayerAnimatorC")
        .field("Won", &PlayerAnimatorC::Won)
        .privateField("checkPointNum", &PlayerAnimatorC::checkPointNum)
        .field("Trigs", &PlayerAnimatorC::Trigs)
        .privateField("moveHorizontal", &PlayerAnimatorC::moveHorizontal)
        .privateField("moveVertical", &PlayerAnimatorC::moveVertical)
        .privateField("SpeedPlayer", &PlayerAnimatorC::SpeedPlayer)
        .privateField("PlayerRotation", &PlayerAnimatorC::PlayerRotation)
        .privateField("FwdId", &PlayerAnimatorC::FwdId)
        .privateField("BckId", &PlayerAnimatorC::BckId)
        .privateField("LftId", &PlayerAnimatorC::LftId)
        .privateField("RgtId", &PlayerAnimatorC::RgtId)
        .field("maxSpeed", &PlayerAnimatorC::maxSpeed)
        .field("walkSpeed", &PlayerAnimatorC::walkSpeed)
        .field("JumpHeight", &PlayerAnimatorC::JumpHeight)
        .field("StaminaBar", &PlayerAnimatorC::StaminaBar)
        .field("boosterEffect", &PlayerAnimatorC::boosterEffect)
        .field("race", &PlayerAnimatorC::race)
        .field("idleAnim", &PlayerAnimatorC::idleAnim)
        .field("runAnim", &PlayerAnimatorC::runAnim)
        .field("JumpAnim", &PlayerAnimatorC::JumpAnim)
        .field("isBoosterActive", &PlayerAnimatorC::isBoosterActive)
        .privateField("isJumping", &PlayerAnimatorC::isJumping)
        .field("TotalStamina", &PlayerAnimatorC::TotalStamina)
        .field("costStamina", &PlayerAnimatorC::costStamina)
        .op("Jumping", &PlayerAnimatorC::Jumping)
        .op("BoostPlayer", &PlayerAnimatorC::BoostPlayer)
        .op("funPlayNwAnim", &PlayerAnimatorC::funPlayNwAnim)
        .op("PlayerMovementFunct", &PlayerAnimatorC::PlayerMovementFunct)
        .op("FixAnim", &PlayerAnimatorC::FixAnim)
        .op("checkFly", &PlayerAnimatorC::checkFly)
        .routine("Wait_JumpGravity", &PlayerAnimatorC::Wait_JumpGravity);
}

}  // namespace race
