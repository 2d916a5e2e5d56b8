#pragma once
// GLSL ES 3.00 sources of every program the renderer builds.
namespace cr::shaders {

/// Scene surfaces; variants by #define LIT, TEXTURED, SHADOWS, FOG, FACETED.
extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
/// Depth-only pass into the shadow map.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
/// Full-screen sky gradient with the sun's disc.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
/// Screen-space quads: sprites, rounded panels, fills and distance-field text.
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

}  // namespace cr::shaders
