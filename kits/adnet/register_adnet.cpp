#include "kits/adnet/register_adnet.h"

#include "engine/assets/field_codecs.h"
#include "engine/ui/register_ui.h"
#include "kits/adnet/ad_overlay.h"
#include "kits/adnet/ad_sdk.h"
#include "kits/adnet/ad_settings.h"
#include "kits/adnet/video_network.h"
#include "kits/adnet/video_network_manager.h"

namespace cr {

void registerAdnetTypes() {
    registerUiTypes();
    registerAdSettingsAsset();
    auto& r = TypeRegistry::instance();
    r.component<AdSdk>("AdSdk").field("settings", &AdSdk::settings);
    r.component<VideoNetwork>("VideoNetwork").field("settings", &VideoNetwork::settings);
    r.component<VideoNetworkManager>("VideoNetworkManager")
        .field("gameId", &VideoNetworkManager::gameId)
        .field("testMode", &VideoNetworkManager::testMode)
        .field("rewardedPlacementId", &VideoNetworkManager::rewardedPlacementId)
        .field("settings", &VideoNetworkManager::settings)
        .op("ShowRewardedVideo", &VideoNetworkManager::ShowRewardedVideo)
        .op("LoadRewardedVideo", &VideoNetworkManager::LoadRewardedVideo);
    r.component<AdOverlay>("AdOverlay")
        .op("Close", &AdOverlay::Close)
        .op("ClickThrough", &AdOverlay::ClickThrough);
}

}  // namespace cr
