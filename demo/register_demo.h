#pragma once

namespace demo {

/// Registers the effects demo's behaviours with the type registry.
void registerDemoTypes();

}  // namespace demo
