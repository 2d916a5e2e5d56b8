#pragma once
// Which pairs of colliders touch, and how a Bullet object or shape leads back to its collider.
// Internal to the back end.
#include "engine/physics/backend/world_impl.h"

namespace cr::phys {

/// The collider behind a leaf shape of ours, or null.
ColliderRec* colliderOfShape(const btCollisionShape* shape);
/// The body record behind a rigid body of ours, or null.
BodyRec* bodyOfObject(const btCollisionObject* object);
/// The collider of an object of ours: its own collider, or for a body the solid collider of
/// compound child `childIndex` (the only one for a single-shape body). Null when unknown.
ColliderRec* colliderOfObject(const btCollisionObject* object, int childIndex);

bool layersCollide(const ColliderRec& a, const ColliderRec& b);
bool isIgnored(const WorldImpl& w, ColliderId a, ColliderId b);
/// Solid contact: both enabled and solid, not of one body, layers collide, not ignored.
bool solidContact(const ColliderRec& a, const ColliderRec& b);
/// Trigger report: the rule in physics_world.h.
bool triggerContact(const ColliderRec& a, const ColliderRec& b);
/// Canonical order of a trigger pair.
TriggerPair makePair(const ColliderRec& a, const ColliderRec& b);

/// Installs the per-child filter of compound shapes (process-wide, once).
void installChildPairFilter();

}  // namespace cr::phys
