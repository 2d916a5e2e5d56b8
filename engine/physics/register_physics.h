#pragma once

namespace cr {

/// Registers the physics components for scene files, the inspector and probes: Rigidbody,
/// Collider (the base, for component references), BoxCollider, SphereCollider, CapsuleCollider,
/// MeshCollider and CharacterController. Safe to call more than once.
void registerPhysicsTypes();

}  // namespace cr
