/*
 * Brings the advertising controller's template into the world when no live controller exists, and
 * registers the template field by name.
 */
#include "ads/ads_starter.h"

#include "ads/mediation_controller.h"
#include "engine/assets/scene_loader.h"

namespace cr {

void AdsStarter::onCreate() {
    if (MediationController::ins) return;
    SceneLoader::instantiate(world(), controller);
}

void AdsStarter::describe(TypeRegistry& registry) {
    registry.component<AdsStarter>("AdsStarter").field("controller", &AdsStarter::controller);
}

}  // namespace cr
