/*
 * Drives a rival round a looped list of waypoints. onStart lines it up and sends it to the first
 * point; onFrame then asks for the next point whenever the current one is near, and sets clip,
 * speed and halt from the race state. The trigger handlers mostly leave flags and a speed for the
 * next onFrame to act on, though the finish also halts the agent at once. Jumping runs alongside
 * and clears isJump when its wait ends.
 */
#include "race/ai_waypoint_system.h"

#include "engine/assets/field_codecs.h"
#include "engine/anim/animation.h"
#include "engine/physics/collider.h"
#include "race/game_controller.h"
#include "race/player_animator.h"

namespace race {

using namespace cr;

void AIWaypointSystem::onStart() {
    // Kept so that leaving a "First" zone can restore the speed that entering it overwrote.
    tempSpeed = speed;
    Vec3 p = transform().position();
    transform().setPosition({p.x, p.y, kStartDepth});
    agent = &object().require<NavAgent>();
    agent->setAutoBraking(false);
    GotoNextPoint();
}

void AIWaypointSystem::GotoNextPoint() {
    if (points.empty()) return;
    agent->setDestination(points[static_cast<std::size_t>(destPoint)]->transform().position());
    // Wraps to the start: with 4 points, 3 becomes (3 + 1) % 4 = 0. destPoint therefore names the
    // point after the one being approached.
    destPoint = (destPoint + 1) % static_cast<int>(points.size());
}

void AIWaypointSystem::onFrame() {
    if (!agent->pathPending() && agent->remainingDistance() < 0.5f) GotoNextPoint();
    GameController& gc = *GameController::ins;
    Animation& anim = animation_.require(object());
    if (gc.startGame && !raceComplete) {
        // The run clip is held off during a jump, because this fade is requested every frame and
        // would replace the jump clip.
        if (!isJump) anim.crossFade(runAnim);
        agent->setSpeed(speed);
        agent->setStopped(false);
    }
    if (!gc.startGame) {
        anim.crossFade(idleAnim);
        agent->setSpeed(0);
        agent->setStopped(true);
    }
    if (raceComplete) {
        anim.crossFade(idleAnim);
        agent->setSpeed(0);
        agent->setStopped(true);
    }
}

void AIWaypointSystem::onTriggerEntry(Collider& otherCollider) {
    if (!enabled()) return;
    SceneObject& other = otherCollider.object();
    if (other.compareTag("Jump")) {
        isJump = true;
        startRoutine("Jumping");
    }
    if (other.compareTag("Finish")) {
        agent->setSpeed(0);
        agent->setStopped(true);
        raceComplete = true;
        // Finishing counts as a loss only when the player has not already won.
        if (!PlayerAnimatorC::ins->Won) GameController::ins->Lost = true;
    }
    if (other.compareTag("First")) speed = 4.8f;
}

void AIWaypointSystem::onTriggerExit(Collider& otherCollider) {
    if (!enabled()) return;
    if (otherCollider.object().compareTag("First")) speed = tempSpeed;
}

Routine AIWaypointSystem::Jumping() {
    Animation& anim = object().require<Animation>();
    anim.state(jumpAnim).setSpeed(0.3f);
    anim.crossFade(jumpAnim);
    co_await waitSeconds(anim.clipLength(jumpAnim));
    isJump = false;
}

void AIWaypointSystem::describe(cr::TypeRegistry& registry) {
    registry.component<AIWaypointSystem>("AIWaypointSystem")
        .field("points", &AIWaypointSystem::points)
        .privateField("destPoint", &AIWaypointSystem::destPoint)
        .field("isJump", &AIWaypointSystem::isJump)
        .field("raceComplete", &AIWaypointSystem::raceComplete)
        .field("speed", &AIWaypointSystem::speed)
        .privateField("tempSpeed", &AIWaypointSystem::tempSpeed)
        .field("jumpAnim", &AIWaypointSystem::jumpAnim)
        .field("idleAnim", &AIWaypointSystem::idleAnim)
        .field("runAnim", &AIWaypointSystem::runAnim)
        .op("GotoNextPoint", &AIWaypointSystem::GotoNextPoint)
        .routine("Jumping", &AIWaypointSystem::Jumping);
}

}  // namespace race
