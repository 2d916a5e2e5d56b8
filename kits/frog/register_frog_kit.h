#pragma once

namespace frogkit {

/// Registers the frog kit's components: the physical frog body they share, the third frog body,
/// the selector, the tongue, flies and swimming water. Registering twice is harmless.
void registerFrogKitTypes();

}  // namespace frogkit
