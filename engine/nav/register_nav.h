#pragma once
namespace cr {

/// Registers the navigation types (NavSurface, NavObstacle, NavAgent, the bake parameters), the
/// scene files' "navigation" section and the triangle mesh asset loader. Safe to call more than
/// once.
void registerNavigationTypes();

}  // namespace cr
