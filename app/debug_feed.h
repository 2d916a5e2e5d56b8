#pragma once
// Hands the colliders' and the navmesh's outlines to the debug overlay (F2) every frame it is on.
// Added to the world before the render system, so the lines are in place when it draws.
#include "engine/core/system.h"

namespace cr {

class DebugDraw;
class PhysicsSystem;
class NavigationSystem;

class DebugFeed final : public System {
public:
    DebugFeed(DebugDraw& draw, PhysicsSystem& physics, NavigationSystem& navigation)
        : draw_(draw), physics_(physics), navigation_(navigation) {}
    void render(World& world) override;

private:
    DebugDraw& draw_;
    PhysicsSystem& physics_;
    NavigationSystem& navigation_;
};

}  // namespace cr
