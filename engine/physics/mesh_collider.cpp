/*
 * Passes a triangle mesh, from an asset or from code, to scaledMesh. A mesh given by value is
 * wrapped in a shared pointer and goes through the other overload, so each way of setting one ends
 * in shapeChanged.
 */
#include "engine/physics/mesh_collider.h"

#include "engine/assets/field_codecs.h"
#include "engine/physics/collider_shape.h"

namespace cr {

void MeshCollider::setMesh(TriangleMesh mesh) { setMesh(std::make_shared<TriangleMesh>(std::move(mesh))); }

void MeshCollider::setMesh(std::shared_ptr<TriangleMesh> mesh) {
    // A mesh from code has no file, so the old path must not stay beside it in meshAsset().
    mesh_.path.clear();
    mesh_.asset = std::move(mesh);
    shapeChanged();
}

void MeshCollider::setMeshAsset(const AssetRef<TriangleMesh>& asset) {
    mesh_ = asset;
    shapeChanged();
}

phys::Shape MeshCollider::makeShape(const Vec3& scale) const {
    // No mesh is an empty one, which the physics world refuses with its own message.
    if (!mesh_) return phys::MeshShape{};
    return scaledMesh(mesh_->positions, mesh_->indices, center_, scale);
}

void MeshCollider::describe(TypeRegistry& registry) {
    registry.component<MeshCollider>("MeshCollider")
        .base<Collider>()
        .property("mesh", &MeshCollider::meshAsset, &MeshCollider::setMeshAsset);
}

}  // namespace cr
