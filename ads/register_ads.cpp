#include "ads/register_ads.h"

#include "ads/ads_starter.h"
#include "ads/mediation_controller.h"
#include "engine/assets/field_codecs.h"
#include "kits/adnet/register_adnet.h"

namespace cr {

void registerAdsTypes() {
    registerAdnetTypes();
    TypeRegistry::instance()
        .component<MediationController>("MediationController")
        .field("RewAdUnitId", &MediationController::RewAdUnitId)
        .field("settings", &MediationController::settings)
        .op("RequestAndLoadRewardedAd", &MediationController::RequestAndLoadRewardedAd)
        .op("ShowRewardedAd", &MediationController::ShowRewardedAd);
    AdsStarter::describe(TypeRegistry::instance());
}

}  // namespace cr
