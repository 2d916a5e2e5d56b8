#include "race/player_funcs.h"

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
    if (!pc.isJumping) pc.startRoutine("Wait_JumpGravity");
}

void PlayerFuncs::Boost() {
    PlayerAnimatorC& pc = Player->require<PlayerAnimatorC>();
    pc.isBoosterActive = !pc.isBoosterActive;
}

}  // namespace race
