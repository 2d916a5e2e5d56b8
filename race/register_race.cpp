#include "race/register_race.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/statics.h"
#include "race/ai_waypoint_system.h"
#include "race/boost_indicator.h"
#include "race/boost_trail.h"
#include "race/checkpoint_beacon.h"
#include "race/coin_spin.h"
#include "race/coins.h"
#include "race/effects_volume.h"
#include "race/follow_camera.h"
#include "race/game_controller.h"
#include "race/intro_flyover.h"
#include "race/player_animator.h"
#include "race/player_funcs.h"
#include "race/race_autopilot.h"
#include "race/sparkle.h"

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

// The race course's own content behaviours: cameras, effects, signals and the autopilot.
static void registerCourseBehaviours() {
    auto& r = TypeRegistry::instance();
    r.component<IntroFlyover>("IntroFlyover")
        .field("times", &IntroFlyover::times)
        .field("positions", &IntroFlyover::positions)
        .field("lookAts", &IntroFlyover::lookAts);
    r.component<FollowCamera>("FollowCamera")
        .field("distance", &FollowCamera::distance)
        .field("height", &FollowCamera::height)
        .field("lookHeight", &FollowCamera::lookHeight)
        .field("lookAhead", &FollowCamera::lookAhead)
        .field("positionSharpness", &FollowCamera::positionSharpness)
        .field("rotationSharpness", &FollowCamera::rotationSharpness)
        .field("fieldOfView", &FollowCamera::fieldOfView)
        .field("boostFieldOfView", &FollowCamera::boostFieldOfView)
        .field("fovSharpness", &FollowCamera::fovSharpness);
    r.component<CoinSpin>("CoinSpin")
        .field("degreesPerSecond", &CoinSpin::degreesPerSecond)
        .field("bobHeight", &CoinSpin::bobHeight)
        .field("bobPeriod", &CoinSpin::bobPeriod)
        .field("sparkle", &CoinSpin::sparkle);
    r.component<Sparkle>("Sparkle")
        .field("lifetime", &Sparkle::lifetime)
        .field("grow", &Sparkle::grow)
        .field("spin", &Sparkle::spin);
    r.component<CheckpointBeacon>("CheckpointBeacon")
        .field("trigger", &CheckpointBeacon::trigger)
        .field("marker", &CheckpointBeacon::marker)
        .field("flash", &CheckpointBeacon::flash)
        .field("pulsePeriod", &CheckpointBeacon::pulsePeriod)
        .field("pulseScale", &CheckpointBeacon::pulseScale)
        .field("flashTime", &CheckpointBeacon::flashTime);
    r.component<BoostTrail>("BoostTrail").field("flicker", &BoostTrail::flicker).field("rate", &BoostTrail::rate);
    r.component<BoostIndicator>("BoostIndicator").field("glow", &BoostIndicator::glow);
    r.component<EffectsVolume>("EffectsVolume").field("sources", &EffectsVolume::sources);
    r.component<RaceAutopilot>("RaceAutopilot")
        .field("route", &RaceAutopilot::route)
        .field("startButton", &RaceAutopilot::startButton)
        .field("jumpButton", &RaceAutopilot::jumpButton)
        .field("boostButton", &RaceAutopilot::boostButton)
        .field("boostAbove", &RaceAutopilot::boostAbove)
        .field("boostHeading", &RaceAutopilot::boostHeading)
        .field("jumpAhead", &RaceAutopilot::jumpAhead)
        .field("aimPoints", &RaceAutopilot::aimPoints)
        .field("steerDeadZone", &RaceAutopilot::steerDeadZone);
}

void registerRaceTypes() {
    // The race's instance handles go back to none between tests (a scene's unload does it in play).
    cr::Statics::add("GameController.ins", [] { GameController::ins = {}; });
    cr::Statics::add("PlayerAnimatorC.ins", [] { PlayerAnimatorC::ins = {}; });
    registerController();
    registerPlayer();
    registerSpawnerAndRival();
    registerCourseBehaviours();
}

}  // namespace race
