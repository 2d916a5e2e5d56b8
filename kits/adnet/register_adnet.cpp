/*
 * Hands the one shared type registry to each component's own `describe`, so a new field goes there
 * and only a new component needs a line here.
 */
#include "kits/adnet/register_adnet.h"

#include "engine/core/reflect.h"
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
    AdSdk::describe(r);
    VideoNetwork::describe(r);
    VideoNetworkManager::describe(r);
    AdOverlay::describe(r);
}

}  // namespace cr
