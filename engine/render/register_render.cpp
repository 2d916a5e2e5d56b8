/*
 * Runs the registrations of the render side in one call: first the asset kinds and the environment
 * section, then each component's description into the shared type registry. It keeps no record of
 * having run, so a second call repeats every step, and each of them has to accept being repeated.
 */
#include "engine/render/register_render.h"

#include "engine/assets/triangle_mesh.h"
#include "engine/core/reflect.h"
#include "engine/render/blob_shadow.h"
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
    Camera::describe(reg);
    LensFlare::describe(reg);
    // The base class is described ahead of ParticleEmitter, which derives from it.
    RendererComponent::describe(reg);
    MeshRenderer::describe(reg);
    ModelRenderer::describe(reg);
    BlobShadow::describe(reg);
    SpriteRenderer::describe(reg);
    ParticleEmitter::describe(reg);
    SpriteAnimation::describe(reg);
}

}  // namespace cr
