#include "engine/render/register_render.h"

#include "engine/assets/triangle_mesh.h"
#include "engine/assets/field_codecs.h"
#include "engine/render/camera_component.h"
#include "engine/render/environment.h"
#include "engine/render/lens_flare_component.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model_asset.h"
#include "engine/render/model_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/sprite_animation.h"
#include "engine/render/sprite_asset.h"
#include "engine/render/sprite_sheet.h"
#include "engine/render/sprite_renderer.h"

namespace cr {

void registerRenderTypes() {
    registerModelAssets();
    registerTriangleMeshAssets();
    registerSpriteAssets();
    registerSpriteSheetAssets();
    registerEnvironmentSection();

    TypeRegistry& reg = TypeRegistry::instance();
    reg.enumeration<PrimitiveMesh>("PrimitiveMesh", {{"Cube", PrimitiveMesh::Cube},
                                                     {"Sphere", PrimitiveMesh::Sphere},
                                                     {"Capsule", PrimitiveMesh::Capsule},
                                                     {"Cylinder", PrimitiveMesh::Cylinder},
                                                     {"Cone", PrimitiveMesh::Cone},
                                                     {"Plane", PrimitiveMesh::Plane},
                                                     {"Quad", PrimitiveMesh::Quad}});
    reg.enumeration<ClearMode>("CameraClear", {{"Sky", ClearMode::Sky},
                                               {"SolidColour", ClearMode::SolidColour},
                                               {"DepthOnly", ClearMode::DepthOnly},
                                               {"Nothing", ClearMode::Nothing}});
    reg.record<ViewportRect>("ViewportRect")
        .field("x", &ViewportRect::x)
        .field("y", &ViewportRect::y)
        .field("width", &ViewportRect::width)
        .field("height", &ViewportRect::height);

    reg.component<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("depth", &Camera::depth)
        .field("viewport", &Camera::viewport)
        .field("clearMode", &Camera::clearMode)
        .field("backgroundColour", &Camera::backgroundColour)
        .field("cullingMask", &Camera::cullingMask)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("shadows", &Camera::shadows);

    reg.component<LensFlare>("LensFlare").field("strength", &LensFlare::strength);

    reg.component<RendererComponent>("RendererComponent").privateField("isVisible", &RendererComponent::visible_);

    reg.component<MeshRenderer>("MeshRenderer")
        .base<RendererComponent>()
        .field("mesh", &MeshRenderer::mesh)
        .field("meshFile", &MeshRenderer::meshFile)
        .field("colour", &MeshRenderer::colour)
        .field("texture", &MeshRenderer::texture)
        .field("textureTiling", &MeshRenderer::textureTiling)
        .field("lit", &MeshRenderer::lit)
        .field("transparent", &MeshRenderer::transparent)
        .field("castsShadow", &MeshRenderer::castsShadow)
        .field("receivesShadows", &MeshRenderer::receivesShadows);

    reg.component<ModelRenderer>("ModelRenderer")
        .base<RendererComponent>()
        .property("model", &ModelRenderer::model, &ModelRenderer::setModel)
        .field("castsShadow", &ModelRenderer::castsShadow)
        .field("castsBlobShadow", &ModelRenderer::castsBlobShadow)
        .field("blobShadowSize", &ModelRenderer::blobShadowSize)
        .field("blobShadowOpacity", &ModelRenderer::blobShadowOpacity);

    reg.component<SpriteRenderer>("SpriteRenderer")
        .base<RendererComponent>()
        .field("sprite", &SpriteRenderer::sprite)
        .field("colour", &SpriteRenderer::colour)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("sortOrder", &SpriteRenderer::sortOrder)
        .field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit);

    ParticleEmitter::describe(reg);
    SpriteAnimation::describe(reg);
}

}  // namespace cr
