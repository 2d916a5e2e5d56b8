/*
 * Resolves the stored choice to a roster animal once, in onStart, and keeps the handle in Player.
 * The two button operations then work through that animal's PlayerAnimatorC, so onStart must have
 * run before Jump or Boost is called.
 */
#include "race/player_funcs.h"

#include "engine/assets/field_codecs.h"
#include "engine/nav/nav_agent.h"
#include "engine/core/scene_error.h"
#include "race/game_controller.h"
#include "race/player_animator.h"
#include "race/roster.h"

namespace race {

using namespace cr;

void PlayerFuncs::onStart() {
    GameController& gc = *GameController::ins;
    // The controller has logged an index outside the roster already.
    ind = chosenAnimal(world().settings(), gc.Animals.size(), false);
    Player = cr::checkedAt(gc.Animals, ind, "Animals");
    Wolf = cr::checkedAt(gc.Animals, 0, "Animals");
    // At index 0 the chosen animal is the first one, so there is nothing to swap. Otherwise
    // tempPost has to hold the first animal's position, because the next line overwrites it.
    if (ind != 0) {
        tempPost = Wolf->transform().position();
        Wolf->transform().setPosition(Player->transform().position());
        Player->transform().setPosition(tempPost);
    }
    Player->require<NavAgent>().setEnabled(false);
    Player->transform().setParent(&transform(), true);
}

void PlayerFuncs::Jump() {
    PlayerAnimatorC& pc = Player->require<PlayerAnimatorC>();
    // A press while isJumping is set is dropped, not queued, so two jump routines are not started
    // on top of each other.
    if (!pc.isJumping) pc.startRoutine("Wait_JumpGravity");
}

void PlayerFuncs::Boost() {
    PlayerAnimatorC& pc = Player->require<PlayerAnimatorC>();
    pc.isBoosterActive = !pc.isBoosterActive;
}

void PlayerFuncs::describe(cr::TypeRegistry& registry) {
    registry.component<PlayerFuncs>("PlayerFuncs")
        .privateField("ind", &PlayerFuncs::ind)
        .privateField("Player", &PlayerFuncs::Player)
        .privateField("Wolf", &PlayerFuncs::Wolf)
        .privateField("tempPost", &PlayerFuncs::tempPost)
        .op("Jump", &PlayerFuncs::Jump)
        .op("Boost", &PlayerFuncs::Boost);
}

}  // namespace race
