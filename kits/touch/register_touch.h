#pragma once

namespace cr {

/// Registers the touch layer's components (TouchStick, TouchButton); also the retained UI's, which
/// they build on. Registering twice is harmless.
void registerTouchTypes();

}  // namespace cr
