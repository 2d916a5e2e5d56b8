/*
 * Turns the component's fields into one render item per collect call, and registers those fields
 * by name. Placement, bounds and sorting data are filled in with or without a GPU; mesh and
 * material are added only when the queue has one. Whenever a mesh file is set it takes the place
 * of the built-in shape, for bounds as well as for drawing.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace cr {

void MeshRenderer::collect(RenderQueue& queue) {
    RenderItem item;
    item.world = transform().localToWorld();
    if (meshFile) {
        // The bounds are taken again only when the field points at a different mesh object, so an
        // unchanged file costs one pointer comparison.
        if (boundsOf_ != meshFile.get()) {
            Vec3 lo, hi;
            meshFile->bounds(lo, hi);
            fileBounds_ = Bounds{};
            fileBounds_.min = lo;
            fileBounds_.max = hi;
            fileBounds_.centre = (lo + hi) * 0.5f;
            // Half the box diagonal, so the sphere holds the whole box: a 2 x 2 x 2 box gives
            // about 1.73.
            fileBounds_.radius = glm::length(hi - lo) * 0.5f;
            boundsOf_ = meshFile.get();
        }
        // The item points into this component, so the component must outlive any use of the item's
        // bounds.
        item.bounds = &fileBounds_;
    } else {
        item.bounds = &primitiveBounds(mesh);
    }
    item.layer = object().layer();
    item.castsShadow = castsShadow && !transparent;
    item.moving = movedLately(transform().poseVersion());
    item.sortOrder = sortOrder;
    if (GpuResources* gpu = queue.gpu()) {
        MaterialKey k;
        k.colour = colour.vec();
        k.toneColour = toneColour.vec();
        k.texture = texture ? gpu->texture(texture.asset, true) : nullptr;
        k.uvScale = glm::vec2(textureTiling);
        k.lit = lit;
        k.transparent = transparent;
        k.receivesShadows = receivesShadows;
        // Only built-in shapes can ask for two-sided drawing; a mesh file is drawn one-sided.
        k.doubleSided = !meshFile && primitiveTwoSided(mesh);
        item.mesh = meshFile ? gpu->triangleMesh(meshFile.asset) : gpu->primitive(mesh);
        item.material = material_.get(*gpu, k);
    }
    queue.add(item);
}

void MeshRenderer::describe(TypeRegistry& registry) {
    registry.enumeration<PrimitiveMesh>("PrimitiveMesh", {{"Cube", PrimitiveMesh::Cube},
                                                          {"Sphere", PrimitiveMesh::Sphere},
                                                          {"Capsule", PrimitiveMesh::Capsule},
                                                          {"Cylinder", PrimitiveMesh::Cylinder},
                                                          {"Cone", PrimitiveMesh::Cone},
                                                          {"Plane", PrimitiveMesh::Plane},
                                                          {"Quad", PrimitiveMesh::Quad}});
    // The strings are separate from the C++ member names, so renaming a member leaves the
    // registered name as it was. The cached bounds and the material slot are left out because
    // collect derives them.
    registry.component<MeshRenderer>("MeshRenderer")
        .base<RendererComponent>()
        .field("mesh", &MeshRenderer::mesh)
        .field("meshFile", &MeshRenderer::meshFile)
        .field("colour", &MeshRenderer::colour)
        .field("toneColour", &MeshRenderer::toneColour)
        .field("texture", &MeshRenderer::texture)
        .field("textureTiling", &MeshRenderer::textureTiling)
        .field("lit", &MeshRenderer::lit)
        .field("transparent", &MeshRenderer::transparent)
        .field("sortOrder", &MeshRenderer::sortOrder)
        .field("castsShadow", &MeshRenderer::castsShadow)
        .field("receivesShadows", &MeshRenderer::receivesShadows);
}

}  // namespace cr
