/*
 * Registers the ad kit's types first, then describes the controller and its starter to the shared
 * registry.
 */
#include "ads/register_ads.h"

#include "ads/ads_starter.h"
#include "ads/mediation_controller.h"
#include "engine/core/reflect.h"
#include "kits/adnet/register_adnet.h"

namespace cr {

void registerAdsTypes() {
    registerAdnetTypes();
    MediationController::describe(TypeRegistry::instance());
    AdsStarter::describe(TypeRegistry::instance());
}

}  // namespace cr
