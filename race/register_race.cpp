/*
 * Connects the race's behaviours to the engine in one call: it registers resets for two static
 * handles, then passes the shared type registry to each behaviour's describe. The describe
 * functions do the real work of naming the component and its fields, so this list only decides
 * which types take part.
 */
#include "race/register_race.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/statics.h"
#include "engine/core/reflect.h"
#include "race/ai_waypoint_system.h"
#include "race/boost_indicator.h"
#include "race/boost_trail.h"
#include "race/checkpoint_beacon.h"
#include "race/coin_chime.h"
#include "race/coin_spin.h"
#include "race/coins.h"
#include "race/effects_volume.h"
#include "race/follow_camera.h"
#include "race/game_controller.h"
#include "race/intro_flyover.h"
#include "race/jump_dust.h"
#include "race/pause_key.h"
#include "race/player_animator.h"
#include "race/player_funcs.h"
#include "race/race_autopilot.h"
#include "race/race_position.h"
#include "race/rival_pace.h"
#include "race/sparkle.h"

namespace race {

void registerRaceTypes() {
    // The race's instance handles go back to none between tests (a scene's unload does it in play).
    cr::Statics::add("GameController.ins", [] { GameController::ins = {}; });
    // The reset assigns an empty handle, so a later test does not start with an ins that refers to
    // an animal from an earlier one.
    cr::Statics::add("PlayerAnimatorC.ins", [] { PlayerAnimatorC::ins = {}; });
    // Every describe call below receives this same instance. A new behaviour needs its header
    // included above and its own call here for its description to be added.
    cr::TypeRegistry& registry = cr::TypeRegistry::instance();
    GameController::describe(registry);
    PlayerAnimatorC::describe(registry);
    PlayerFuncs::describe(registry);
    AIWaypointSystem::describe(registry);
    RivalPace::describe(registry);
    Coins::describe(registry);
    // The race course's own content behaviours: cameras, effects, signals and the autopilot.
    IntroFlyover::describe(registry);
    FollowCamera::describe(registry);
    CoinSpin::describe(registry);
    Sparkle::describe(registry);
    CheckpointBeacon::describe(registry);
    BoostTrail::describe(registry);
    BoostIndicator::describe(registry);
    JumpDust::describe(registry);
    EffectsVolume::describe(registry);
    RaceAutopilot::describe(registry);
    PauseKey::describe(registry);
    RacePosition::describe(registry);
    CoinChime::describe(registry);
}

}  // namespace race
