#pragma once

namespace events {

/// Registers the scripted-event types with the type registry (safe to call more than once).
void registerEventTypes();

}  // namespace events
