#pragma once
// The player's graphics quality: three levels, each a set of levers on how many pixels the 3D view
// costs. Pure data and pure functions: the runner reads the stored level (or --quality), the
// settings panel writes it, and the renderer and render system apply the levers.
//
// Stored in the settings store under kGraphicsQualityKey as the level's name ("low", "medium",
// "high"). An absent or unknown value takes the default for the GL driver in use: software
// rasterisers (llvmpipe and its kin) get the level that keeps them smooth at 1280x720.
#include <optional>
#include <string_view>

namespace cr {

enum class GraphicsQuality { Low = 0, Medium = 1, High = 2 };

/// The settings store key of the chosen level (a string).
inline constexpr std::string_view kGraphicsQualityKey = "Graphics_Quality";

struct QualityLevers {
    /// Share of the frame's width and height the 3D view is drawn at (0.5..1); the picture is then
    /// stretched to the frame with linear filtering. The 2D layer, UI and GUI always draw at full size.
    float renderScale = 1.0f;
    /// Multisample anti-aliasing samples asked for the 3D view (0 = off). The driver may give fewer
    /// (Renderer::msaaSamples says what it gave); none at all falls back to plain drawing.
    int msaaSamples = 0;
    /// The sun's shadow map, texels square (256..4096); 0 keeps the lighting's own size.
    int shadowMapSize = 0;
    /// Shadow lookups per pixel: 4 filtered taps (a soft 4x4 edge) or 1 (a 2x2 edge, a quarter
    /// of the texture work in the pixels that may be in shadow).
    int shadowTaps = 4;
    /// A shadow caster whose bounding sphere looks smaller than this from the camera (its radius
    /// over its distance) throws no shadow; 0 keeps every caster. Pebbles and tufts far off cast
    /// shadows nobody sees, and each costs a draw in the shadow pass.
    float minCasterSize = 0.0f;
    /// The sun's shadow map is kept from frame to frame for what stands still and drawn again only
    /// when the view leaves the ground it covers or that scenery changes (ShadowCache); a moving
    /// model's blob shadow stands in for its shape, one without a blob throws none. A software rasteriser has to finish every
    /// queued frame before it reads a map drawn in the same frame, so this is most of its frame.
    /// Off: the map is drawn each frame with every caster.
    bool keptShadows = false;
    /// Share of the detail a scene marks as optional (grass tufts, flowers, far props) that is drawn,
    /// 0..1: a renderer with `detail` d draws when d <= detailDensity.
    float detailDensity = 1.0f;
    /// Factor on every renderer's `drawDistance` (far scenery drops out sooner at lower levels).
    float drawDistanceScale = 1.0f;
    /// World units from the camera past which a model part draws its far version (fewer facets,
    /// DrawItem::farMesh); 0 always draws the full one. A software rasteriser transforms and sets
    /// up every triangle on one thread, and far trees are most of a wide view's triangles.
    float farDetailDistance = 0.0f;
};

/// "low", "medium", "high".
const char* qualityName(GraphicsQuality quality);
/// The level of a name (case-insensitive); nothing for anything else.
std::optional<GraphicsQuality> parseQuality(std::string_view name);
/// The levers of a level.
QualityLevers qualityLevers(GraphicsQuality quality);
/// True for the GL_RENDERER strings of software rasterisers (llvmpipe, softpipe, swrast, SwiftShader).
bool isSoftwareRenderer(std::string_view glRenderer);
/// The level a player gets until they choose one: medium on software GL, high on a GPU.
GraphicsQuality defaultQuality(bool softwareRenderer);
/// The stored name if it is a level, else the default for the driver.
GraphicsQuality qualityFromStored(std::string_view stored, bool softwareRenderer);

}  // namespace cr
