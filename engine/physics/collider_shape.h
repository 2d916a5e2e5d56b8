#pragma once
// The geometry a collider component hands to the physics world: its shape sized by the object's
// world scale, and where it sits relative to the body it belongs to. Pure functions, so the rules
// are tested without a world.
#include "engine/math/math.h"
#include "engine/physics/backend/types.h"

#include <cstdint>
#include <vector>

namespace cr {

/// A box of edge lengths `size` (world units, before scale) centred at `centre` (the collider
/// object's own axes, before scale), under the object's world `scale`. Sizes use the scale's
/// magnitude; the centre keeps its sign, so a mirrored object mirrors the offset.
phys::BoxShape scaledBox(const Vec3& size, const Vec3& centre, const Vec3& scale);

/// A sphere of `radius` (world units, before scale); the largest scale axis sizes it, as a sphere
/// cannot stretch.
phys::SphereShape scaledSphere(float radius, const Vec3& centre, const Vec3& scale);

/// A capsule of `radius` and full `height` (world units, before scale) along `direction` (0 = x,
/// 1 = y, 2 = z; others are taken as y). The height follows the scale along that axis, the radius
/// the larger of the other two.
phys::CapsuleShape scaledCapsule(float radius, float height, int direction, const Vec3& centre,
                                 const Vec3& scale);

/// Triangle mesh corners moved by `centre` and scaled (world units); indices pass through.
/// A mirroring scale (an odd number of negative axes) flips each triangle so its winding keeps
/// facing out.
phys::MeshShape scaledMesh(const std::vector<Vec3>& vertices, const std::vector<std::uint32_t>& indices,
                           const Vec3& centre, const Vec3& scale);

/// The pose `child` (world) has in the frame of `parent` (world): the offset of a collider from
/// the origin of the body it belongs to. Scale plays no part; the child's scale is in its shape.
phys::Pose relativePose(const phys::Pose& parent, const phys::Pose& child);

/// Two poses within `positionTolerance` world units and about 0.03 degrees of each other.
bool posesClose(const phys::Pose& a, const phys::Pose& b, float positionTolerance = 1e-5f);

}  // namespace cr
