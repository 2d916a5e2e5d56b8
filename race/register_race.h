#pragma once
namespace race {
/// Registers the race screen's behaviours with the type registry.
void registerRaceTypes();
}  // namespace race
