#pragma once

namespace cr {

/// Registers the ad networks' stand-ins (AdSdk, VideoNetwork, VideoNetworkManager, AdOverlay), the
/// ad settings asset, and the retained UI they draw with. Registering twice is harmless.
void registerAdnetTypes();

}  // namespace cr
