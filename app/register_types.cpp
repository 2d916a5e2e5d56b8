/*
 * Gathers the registration functions of the engine, the kits and the game's own folders into one
 * call that fills the type registry. The engine's core types go first and the game's folders
 * mostly last.
 */
#include "engine/assets/core_types.h"
#include "app/register_types.h"

#include "engine/anim/animation_types.h"
#include "engine/audio/audio_source.h"
#include "engine/assets/core_types.h"
#include "engine/input/input_echo.h"
#include "engine/nav/register_nav.h"
#include "engine/physics/register_physics.h"
#include "engine/gui/register_gui.h"
#include "engine/render/register_render.h"
#include "engine/ui/register_ui.h"
#include "ads/register_ads.h"
#include "events/register_events.h"
#include "frontend/register_frontend.h"
#include "kits/action/register_action.h"
#include "kits/adnet/register_adnet.h"
#include "kits/launcher/register_launcher.h"
#include "kits/touch/register_touch.h"
#include "kits/vehicle/register_vehicle_kit.h"
#include "race/register_race.h"
#include "utility/register_utility.h"
#include "vehicles/register_vehicles.h"
#include "frogs/register_frogs.h"
#include "demo/register_demo.h"

namespace cr {

// A new folder's registration function has to be called from here; otherwise its types are absent
// from the registry after start and from the --list-types output.
void registerAllTypes() {
    registerCoreTypes();
    registerInputTypes();
    registerAudioTypes();
    registerPhysicsTypes();
    registerNavigationTypes();
    registerAnimationTypes();
    registerRenderTypes();
    registerUiTypes();
    registerGuiTypes();
    registerTouchTypes();
    // registerAdsTypes() below calls this as well, so the ad kit's registration runs twice in one
    // start and has to tolerate that.
    registerAdnetTypes();
    registerLauncherTypes();
    registerAdsTypes();
    registerFrontendTypes();
    race::registerRaceTypes();
    action::registerActionKitTypes();
    events::registerEventTypes();
    utility::registerUtilityTypes();
    registerVehicleKitTypes();
    vehicles::registerVehicleTypes();
    frogs::registerFrogTypes();
    demo::registerDemoTypes();
}

}  // namespace cr
