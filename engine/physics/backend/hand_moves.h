#pragma once
// Hand moves of dynamic bodies against the static world. Internal to the back end.
//
// A dynamic body placed by hand inside a wall would be pushed out by the solver wherever the
// overlap is shallowest: up and over a fence, a log or a tree, or through a thin panel to its far
// side. So a move is swept first and stops at the first wall, sliding along it level; a floor or
// slope met on the way is followed, so walking uphill does not dig the body into the hill.
#include "engine/physics/backend/world_impl.h"

namespace cr::phys {

/// Surfaces steeper than this from the horizontal stop a hand move (degrees). 50 lets an animal
/// walk up any hill a course has and stops it at tree trunks, rocks, fences and logs.
inline constexpr float kWallSlopeDegrees = 50.0f;

/// Gap kept between a stopped body and the wall it met (world units): enough that the next sweep
/// does not start inside it.
inline constexpr float kWallSkin = 0.01f;

/// Where the solid colliders of dynamic body `b` may go on their way from `from` to `to` (both
/// world transforms of the body): `to` when no static surface is in the way; otherwise up to the
/// first one met, with the rest of the move slid along it (along a wall level, along a floor or
/// slope in its plane; at most three surfaces, then the move ends where it is). Only static, solid
/// colliders that collide with the body's layers count; other bodies, triggers and surfaces the
/// move leaves or slides along do not. The rotation of `to` is kept.
btTransform blockedMove(WorldImpl& w, const BodyRec& b, const btTransform& from, const btTransform& to);

}  // namespace cr::phys
