#pragma once
// A static triangle mesh collider: level geometry that nothing moves. Its triangles come from a
// mesh file (`.mesh.json`, the shared TriangleMesh asset) or from code. Under a Rigidbody it still
// stays static (a body cannot carry a triangle mesh); moving its transform by hand places it anew.
// Both faces of every triangle collide.
#include "engine/assets/assets.h"
#include "engine/assets/triangle_mesh.h"
#include "engine/physics/collider.h"

#include <memory>

namespace cr {

class TypeRegistry;

class MeshCollider final : public Collider {
public:
    static void describe(TypeRegistry& registry);

    /// The mesh, in the object's own space (world units, before scale); null when none is set.
    const TriangleMesh* mesh() const { return mesh_.get(); }
    /// Sets the mesh from code; the collider takes part once it has a usable one.
    void setMesh(TriangleMesh mesh);
    void setMesh(std::shared_ptr<TriangleMesh> mesh);

    /// The mesh file's asset path and its mesh (the scene file's field "mesh").
    AssetRef<TriangleMesh> meshAsset() const { return mesh_; }
    void setMeshAsset(const AssetRef<TriangleMesh>& asset);

protected:
    phys::Shape makeShape(const Vec3& scale) const override;
    bool staticOnly() const override { return true; }

private:
    AssetRef<TriangleMesh> mesh_;
};

}  // namespace cr
