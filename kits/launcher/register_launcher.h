#pragma once

namespace cr {

/// Registers the library launcher's behaviours (and the UI types they build on).
void registerLauncherTypes();

}  // namespace cr
