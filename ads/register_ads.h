#pragma once

namespace cr {

/// Registers the advertising controller (MediationController) and the ad kit it drives.
/// Registering twice is harmless.
void registerAdsTypes();

}  // namespace cr
