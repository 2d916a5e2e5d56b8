#pragma once

namespace action {

/// Registers the action kit's types with the type registry (safe to call more than once).
void registerActionKitTypes();

}  // namespace action
