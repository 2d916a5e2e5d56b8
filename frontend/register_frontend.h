#pragma once

namespace cr {

/// Registers the front end's behaviours (MenuScript, Loading, AnimalSelect and the screens' small
/// helpers), the app settings asset, and the ad kit and UI they build on. Registering twice is
/// harmless.
void registerFrontendTypes();

}  // namespace cr
