#pragma once
// A copy of a live scene object: its subtree with every object's name, tag, layer, active flag and
// local pose, and every registered component with the values of its public fields (what a scene
// file could set; working state starts fresh, as in a new object). References that pointed into
// the original (at its objects or their components) point at the same place in the copy;
// references to anything outside stay. The copy goes live before this returns (onCreate and
// onEnable have run), like a template's objects; it belongs to the current scene and does not
// survive scene loads even when the original does.
#include "engine/core/ref.h"
#include "engine/math/math.h"

#include <optional>

namespace cr {

class SceneObject;
class Transform;
class World;

/// Copies `original` and its subtree. The copy's root goes under `parent` (a root when none) at
/// `position` and `rotation` in world space (the original's world pose when not given), with the
/// original's local scale. Components of types the registry cannot make (added by code without a
/// registered type) are left out, with a warning naming them. Returns none for an original that is
/// not live (being built, destroyed or being destroyed).
Ref<SceneObject> instantiateCopy(World& world, SceneObject& original, std::optional<Vec3> position = {},
                                 std::optional<Quat> rotation = {}, Transform* parent = nullptr);

}  // namespace cr
