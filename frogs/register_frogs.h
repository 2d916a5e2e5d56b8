#pragma once

namespace frogs {

/// Registers the frog bodies, their input behaviours and the frog camera. Needs the frog kit's
/// types registered first (the physical body is its shared base). Registering twice is harmless.
void registerFrogTypes();

}  // namespace frogs
