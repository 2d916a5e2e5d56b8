#pragma once
namespace cr {
/// Registers the render components (Camera, MeshRenderer, ModelRenderer, SpriteRenderer,
/// LensFlare), their enumerations and records, the model and picture asset loaders and the
/// scene files' "environment" section. Safe to call more than once.
void registerRenderTypes();
}  // namespace cr
