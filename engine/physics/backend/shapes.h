#pragma once
// Bullet shapes built from our shape descriptions, and the little geometry the queries need.
// Internal to the back end.
#include "engine/physics/backend/mesh_tree_cache.h"
#include "engine/physics/backend/types.h"

#include <memory>
#include <string>
#include <vector>

class btCollisionShape;
class btStridingMeshInterface;

namespace cr::phys {

/// Owns the shape and, for meshes, the triangle data Bullet keeps pointers into.
struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    std::vector<float> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btStridingMeshInterface> meshInterface;
    /// A mesh's collision tree read from the cache (the shape refers to it); empty when built.
    StoredMeshTree storedTree;
    BuiltShape();
    BuiltShape(BuiltShape&&) noexcept;
    BuiltShape& operator=(BuiltShape&&) noexcept;
    ~BuiltShape();
};

/// Where big meshes keep their collision trees, and what happened to them.
struct MeshTreeCache {
    MeshTreeCacheSettings settings;
    MeshTreeCacheCounts counts;
};

/// Builds the Bullet shape, centred on its own origin (the centre offset is placed by the caller).
/// Returns no shape and sets `error` for an unusable description (empty or out-of-range mesh). A
/// big mesh reads its collision tree from `cache` when one is stored for it, and stores the tree it
/// builds otherwise.
BuiltShape buildShape(const Shape& shape, std::string* error, MeshTreeCache* cache = nullptr);

/// The centre offset of a shape in its collider's frame (world units).
glm::vec3 shapeCentre(const Shape& shape);

/// Radius of the largest sphere inside the shape (world units); 0 for meshes.
float inscribedRadius(const Shape& shape);

/// True when `p`, in the shape's own centred frame, lies inside the shape by more than `margin`
/// (world units). Meshes contain nothing.
bool containsPoint(const Shape& shape, const glm::vec3& p, float margin);

bool isMesh(const Shape& shape);

}  // namespace cr::phys
