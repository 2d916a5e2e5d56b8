#include "race/register_race.h"

#include "engine/core/reflect.h"
#include "race/ai_waypoint_system.h"
#include "race/coins.h"
#include "race/game_controller.h"
#include "race/player_animator.h"
#include "race/player_funcs.h"

namespace race {

using cr::TypeRegistry;

static void registerController() {
    TypeRegistry::instance()
        .component<GameController>("GameController")
        .privateField("count", &GameController::count)
        .field("countText", &GameController::countText)
        .field("pausePanel", &GameController::pausePanel)
        .field("mainCanvas", &GameController::mainCanvas)
        .field("fillerImg", &GameController::fillerImg)
        .field("wonPanel", &GameController::wonPanel)
        .field("lostPanel", &GameController::lostPanel)
        .field("countPanel", &GameController::countPanel)
        .field("instr_Panel", &GameController::instr_Panel)
        .field("secondCam", &GameController::secondCam)
        .field("MainCam", &GameController::MainCam)
        .field("Animals", &GameController::Animals)
        .field("ind", &GameController::ind)
        .field("mins", &GameController::mins)
        .field("secs", &GameController::secs)
        .field("tm", &GameController::tm)
        .field("Coin_Taken", &GameController::Coin_Taken)
        .field("Music_Aud", &GameController::Music_Aud)
        .field("min_Text", &GameController::min_Text)
        .field("sec_Text", &GameController::sec_Text)
        .field("coins_Text", &GameController::coins_Text)
        .field("startGame", &GameController::startGame)
        .field("Lost", &GameController::Lost)
        .field("wonTime_Text", &GameController::wonTime_Text)
        .field("wonCoins_Text", &GameController::wonCoins_Text)
        .field("lostTime_Text", &GameController::lostTime_Text)
        .field("lostCoins_Text", &GameController::lostCoins_Text)
        .field("beep_Aud", &GameController::beep_Aud)
        .field("go_Aud", &GameController::go_Aud)
        .field("won_Aud", &GameController::won_Aud)
        .field("lost_Aud", &GameController::lost_Aud)
        .op("ok_inst", &GameController::ok_inst)
        .op("GameWon", &GameController::GameWon)
        .op("GameLost", &GameController::GameLost)
        .op("Pause", &GameController::Pause)
        .op("Resume", &GameController::Resume)
        .op("restartGame", &GameController::restartGame)
        .op("Home", &GameController::Home)
        .op("Next", &GameController::Next)
        .op("exitGame", &GameController::exitGame)
        .op("PlayAud", &GameController::PlayAud)
        .routine("Countdown", &GameController::Countdown);
}

static void registerPlayer() {
    TypeRegistry::instance()
        .component<PlayerAnimatorC>("PlayerAnimatorC")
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

static void registerSpawnerAndRival() {
    auto& r = TypeRegistry::instance();
    r.component<PlayerFuncs>("PlayerFuncs")
        .privateField("ind", &PlayerFuncs::ind)
        .privateField("Player", &PlayerFuncs::Player)
        .privateField("Wolf", &PlayerFuncs::Wolf)
        .privateField("tempPost", &PlayerFuncs::tempPost)
        .op("Jump", &PlayerFuncs::Jump)
        .op("Boost", &PlayerFuncs::Boost);
    r.component<AIWaypointSystem>("AIWaypointSystem")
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
    r.component<Coins>("Coins").field("coins", &Coins::coins).field("coinText", &Coins::coinText);
}

void registerRaceTypes() {
    registerController();
    registerPlayer();
    registerSpawnerAndRival();
}

}  // namespace race
