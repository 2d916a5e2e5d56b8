#pragma once
// The frame's drawing: items submitted as plain values, drawn by each camera with culling,
// instancing, the sun's shadows, fog and sky; then the 2D layer on top.
//
//   renderer.beginFrame(w, h);
//   renderer.submit({&mesh, &material, world});        // every visible-candidate item
//   renderer.drawCameras({mainCamera, minimapCamera});  // or drawScene per camera, by depth
//   drawText(renderer.sprites(), font, "01:23", {640, 20}, style);
//   renderer.endFrame();                                 // draws the 2D layer
//   window.present();
#include "engine/render/camera.h"
#include "engine/render/draw_item.h"
#include "engine/render/draw_list.h"
#include "engine/render/graphics_quality.h"
#include "engine/render/lighting.h"
#include "engine/render/particle_batch.h"
#include "engine/render/shadow_cache.h"
#include "engine/render/sprite_batch.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace cr {

class Mesh;
class SceneTarget;
class ShaderProgram;
class ShadowMap;
class Texture;

class Renderer {
public:
    /// Needs a current GL ES 3.0 context (a Window). Throws RenderError when a built-in shader
    /// does not compile.
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    LightingDesc& lighting() { return lighting_; }
    const LightingDesc& lighting() const { return lighting_; }

    /// The graphics quality's levers (render scale, multisampling, shadow map, shadow casters);
    /// they apply from the next beginFrame. The default draws at full size without multisampling.
    void setQuality(const QualityLevers& levers);
    const QualityLevers& quality() const { return quality_; }
    /// Samples the 3D view is drawn with: what the driver gave for the levers' wish (0 = none).
    int msaaSamples() const;
    /// The framebuffer the 3D view is drawn into this frame (0: the window's) and its size in pixels.
    unsigned sceneFramebuffer() const;
    glm::ivec2 scenePixels() const;
    /// The pixel rectangle of a camera viewport in the 3D view's framebuffer.
    glm::ivec4 sceneViewport(const ViewportRect& viewport) const;
    /// Fills the whole 3D view with `colour` and clears its depth (what shows where no camera draws).
    void clearScene(const glm::vec3& colour);
    /// Puts the 3D view on the window's framebuffer (stretched and resolved) when it was drawn
    /// offscreen, and points the 2D layer at the window. Later 2D, UI and GUI draw at full size
    /// over it. Does nothing when the view is drawn straight into the window or already resolved.
    /// endFrame calls it too.
    void resolveScene();

    /// Starts a frame of `width` x `height` pixels (the drawable size): forgets last frame's items.
    void beginFrame(int width, int height);
    /// Adds an item for this frame's cameras. Items without mesh or material are ignored.
    void submit(const DrawItem& item);
    /// Adds one emitter's particles for this frame's cameras; they draw among the transparent
    /// items. Empty draws are ignored.
    void submitParticles(const ParticleDraw& particles);
    /// Draws the submitted items as `camera` sees them into its viewport.
    void drawScene(const CameraDesc& camera);
    /// drawScene for each camera in increasing depth (equal depths keep their order).
    void drawCameras(std::vector<CameraDesc> cameras);
    /// The 2D layer of this frame (pixels, top-left origin), drawn over every camera.
    SpriteBatch& sprites() { return *sprites_; }
    /// Draws the 2D quads collected so far now (for 2D between cameras); endFrame does it too.
    void flush2D();
    /// Adds the sun's lens flare as `camera` sees it to the 2D layer. `strength` 0..1; 0 draws
    /// nothing, nor does a sun behind the camera.
    void addLensFlare(const CameraDesc& camera, float strength);
    /// Draws the 2D layer and closes the frame's bookkeeping (visibility, stats).
    void endFrame();
    /// Has the driver build now what the frames to come will draw with: every scene shader
    /// variant of the current levers, opaque and blended, the shadow pass and its map, the sky and
    /// the particles. A software rasteriser builds each on its first draw, tens of milliseconds
    /// apiece, which would otherwise stall the frame where something new first shows (the water,
    /// a first puff of dust). Draws nothing that shows. Call inside a frame, after beginFrame.
    /// Returns the wall milliseconds it took.
    double warmUp();

    /// True when some item with this id was inside a camera's view in the last finished frame.
    bool wasVisible(std::uint64_t userId) const;
    /// Counts of the last finished frame (during a frame: the counts so far).
    const RenderStats& stats() const { return frameDone_ ? lastStats_ : stats_; }

    /// Where the sun is on screen for `camera` (pixels, top-left origin); nothing when behind.
    std::optional<glm::vec2> sunScreenPosition(const CameraDesc& camera) const;

    /// Built-in textures: plain white, a soft disc (blob shadows, glows), a thin ring.
    const Texture& whiteTexture() const { return sprites_->whiteTexture(); }
    const Texture& softDiscTexture() const { return *softDisc_; }
    const Texture& ringTexture() const { return *ring_; }

private:
    ShaderProgram& sceneProgram(bool lit, bool textured, bool shadows, bool fog, bool faceted, bool toned = false);
    // The map `camera` samples: drawn this frame with every caster, or the kept one, drawn again
    // only when it no longer serves (ShadowCache). Both give its matrix and texel size.
    const ShadowMap& renderShadowMap(const CameraDesc& camera, float aspect, glm::mat4& shadowFromWorld, float& texel);
    const ShadowMap& keptShadowMap(const CameraDesc& camera, float aspect, glm::mat4& shadowFromWorld, float& texel);
    void drawShadowPass(ShadowMap& map, const glm::mat4& shadowFromWorld);
    void drawBatches(const DrawList& list, std::size_t from, std::size_t to, unsigned buffer,
                     const glm::mat4& clipFromWorld, const glm::mat4& shadowFromWorld, float shadowTexel,
                     const CameraDesc& camera, bool withShadows);
    void drawSky(const CameraDesc& camera, const glm::mat4& view, const glm::mat4& proj);
    void uploadInstances(unsigned buffer, const DrawList& list);
    void prepareTarget();
    ShadowMap& shadowMapForQuality();
    void bindScene() const;

    LightingDesc lighting_;
    QualityLevers quality_;
    std::unique_ptr<SceneTarget> target_;
    bool sceneOpen_ = false;  // drawn into the offscreen target and not yet resolved
    int width_ = 1, height_ = 1;
    bool frameDone_ = false;
    std::vector<DrawItem> items_;
    std::vector<const Mesh*> nearMeshes_;  // each item's own mesh, while `mesh` may be its far one
    std::vector<ParticleDraw> particles_;
    std::vector<std::uint64_t> visibleNow_, visibleLast_;
    RenderStats stats_, lastStats_;

    std::map<int, std::unique_ptr<ShaderProgram>> scenePrograms_;
    std::unique_ptr<ShaderProgram> shadowProgram_, skyProgram_;
    std::unique_ptr<ShadowMap> shadowMap_;
    // The kept map: only ever filled by copying shadowMap_, never drawn into (ShadowMap::copyFrom).
    std::unique_ptr<ShadowMap> keptMap_;
    ShadowCache shadowCache_;
    bool keptServed_ = false;  // a camera of this frame sampled the kept map
    std::vector<const Mesh*> keptMeshes_;
    std::vector<KeptCaster> keptNow_;
    std::unique_ptr<SpriteBatch> sprites_;
    std::unique_ptr<ParticleBatch> particleBatch_;
    std::unique_ptr<Texture> softDisc_, ring_;
    std::unique_ptr<Mesh> warmMesh_;
    unsigned instanceBuffer_ = 0, shadowInstanceBuffer_ = 0, emptyVao_ = 0;

    // Scratch kept between frames so a steady scene allocates nothing.
    std::vector<std::uint32_t> opaque_, transparent_, casters_;
    std::vector<std::uint32_t> visibleParticles_;
    std::vector<std::vector<std::uint32_t>> segments_;
    std::vector<std::size_t> segmentEnds_;
    DrawList list_, shadowList_;
};

}  // namespace cr
