#pragma once

namespace utility {

/// Registers the scene utility behaviours (motion and the others). Registering twice is harmless.
void registerUtilityTypes();

}  // namespace utility
