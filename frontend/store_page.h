#pragma once
// Opening the game's store page from a rate button.
#include "engine/assets/assets.h"
#include "frontend/app_settings.h"

namespace cr {

/// Opens the store page named in the app settings through the platform's link opener. Logs and does
/// nothing when no address is set.
void openStorePage(const AssetRef<AppSettings>& app);

}  // namespace cr
