#pragma once
// The render step of the frame (step 10) for the scene's render components. Each frame it takes
// every enabled camera on an active object, in increasing depth; every enabled renderer on an
// active object hands it its items; each item is culled against every camera's view volume and
// layer mask, which is also what isVisible() reports until the next frame. With a renderer and a
// window it then draws: the cameras by depth, the debug lines over each view when the overlay is
// on, the lens flare; the UI and the GUI systems, added to the world after this one, paint over it;
// and at the end of the frame (after the GUI pass) the frame is closed and shown.
//
// Without a renderer (headless runs) it does no work in the frame at all: nothing is culled or
// collected. What is asked of it is computed when asked, against the cameras and renderers as they
// are then: isVisible() of one renderer culls that renderer alone, lastFrame() and lastItems() do
// the whole pass. Each answer holds until the next frame's render step, so asking twice in a frame
// gives the same answer, as it does on screen. Nothing touches a GPU.
#include "engine/core/ref.h"
#include "engine/core/system.h"
#include "engine/render/graphics_quality.h"
#include "engine/render/lighting.h"
#include "engine/render/render_queue.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace cr {

class Camera;
class Component;
class GpuResources;
class LensFlare;
class LineBatch;
struct Material;
class Renderer;
class RendererComponent;
class Window;
class World;

class RenderSystem final : public System {
public:
    /// Culling and visibility only, for a frame of 1280 x 720 pixels (see setFrameSize).
    RenderSystem();
    /// Draws with `renderer` into `window` (whose GL context must stay current); both must outlive
    /// this system.
    RenderSystem(Renderer& renderer, Window& window);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    bool drawing() const { return renderer_ != nullptr; }
    Renderer* renderer() const { return renderer_; }
    Window* window() const { return window_; }
    GpuResources* gpu() const { return gpu_.get(); }

    /// The frame's size in pixels: the window's drawable size, or the size set here when there is
    /// no window.
    glm::ivec2 frameSize() const;
    void setFrameSize(int width, int height) { frameSize_ = {width, height}; }

    /// The current scene's light and air: its environment section, or the defaults. Changes made
    /// here hold until another scene loads.
    LightingDesc& lighting(const World& world);
    void setSceneLighting(const World& world, const LightingDesc& lighting);

    /// The graphics quality: its levers go to the renderer at once and apply from the next frame.
    /// Until set, the renderer keeps its own levers (full size, no multisampling).
    void setQuality(GraphicsQuality quality);
    /// Multisampling at `samples` (0: off) whatever the level, from now on and through later
    /// setQuality calls: one run's override (benchmarks, pictures side by side), never stored.
    void overrideMultisampling(int samples);
    std::optional<GraphicsQuality> quality() const { return quality_; }
    const QualityLevers& qualityLevers() const { return levers_; }

    /// Called once the frame is drawn, before it is shown (screenshots; tests read pixels here).
    void setFrameDrawnHook(std::function<void(World&)> hook) { frameDrawn_ = std::move(hook); }

    /// What the last frame held.
    struct FrameCounts {
        int cameras = 0;
        /// Items handed in by renderers, items inside some camera's view, items given to the
        /// renderer (the visible ones and the shadow casters that may reach into a view).
        int items = 0;
        int visibleItems = 0;
        int submitted = 0;
        int debugSegments = 0;
        int lensFlares = 0;
    };
    /// Without a renderer both are computed on the first call after a frame (see the top).
    const FrameCounts& lastFrame();
    /// The items of the last frame, in collection order (tools, tests).
    const std::vector<RenderQueue::Entry>& lastItems();

    /// Whether some camera sees `renderer` (RendererComponent::isVisible): what the last frame's
    /// culling found when drawing, computed now for that renderer alone otherwise.
    bool sees(RendererComponent& renderer);
    /// Renderers culled against the cameras since this system was made: every renderer in every
    /// drawn frame, and without a renderer only those a question was asked about.
    std::uint64_t renderersCulled() const { return renderersCulled_; }

    void render(World& world) override;
    void endFrame(World& world) override;

    /// Render components call this (through joinRenderSystem) when their object goes live.
    void join(Component& component, std::uint64_t& joinedTo);

private:
    struct View;
    void scan(World& world);
    void collectViews(std::vector<View>& views);
    /// This frame's views, collected once per frame when the frame is not drawn.
    const std::vector<View>& viewsNow();
    /// The whole culling pass of a frame that is not drawn, once per frame.
    void cullNow();
    void cullAndSubmit(const std::vector<View>& views);
    /// Whether some view's camera is within `distance` world units of `at`.
    static bool withinDrawDistance(const std::vector<View>& views, const glm::vec3& at, float distance);
    /// Whether a view whose culling mask has `layer` sees the world-space sphere.
    static bool seenByAny(const std::vector<View>& views, int layer, const glm::vec3& centre, float radius);
    void draw(World& world, const std::vector<View>& views);
    /// The debug view's solid spheres (editor drawing), among the frame's items.
    void submitDebugSpheres(World& world);

    Renderer* renderer_ = nullptr;
    Window* window_ = nullptr;
    std::unique_ptr<GpuResources> gpu_;
    std::unique_ptr<LineBatch> lines_;
    std::uint64_t serial_;
    bool scanned_ = false;
    bool frameOpen_ = false;
    glm::ivec2 frameSize_{1280, 720};
    int lightingScene_ = -1;
    // The driver has built what this quality draws with (Renderer::warmUp), at its first frame.
    bool warmed_ = false;
    LightingDesc lighting_;
    std::function<void(World&)> frameDrawn_;
    FrameCounts counts_;
    std::uint64_t renderersCulled_ = 0;
    // Without a renderer: the world of the last render step and that step's stamp (a fresh serial
    // each frame), and the stamps the views and the whole pass were computed at.
    World* world_ = nullptr;
    std::uint64_t frameStamp_ = 0;
    std::uint64_t viewsStamp_ = 0;
    std::uint64_t passStamp_ = 0;
    std::vector<View> views_;
    RenderQueue scratch_;
    std::optional<GraphicsQuality> quality_;
    QualityLevers levers_;
    std::optional<int> msaaOverride_;

    std::vector<Ref<RendererComponent>> renderers_;
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<LensFlare>> flares_;
    RenderQueue queue_;
    std::vector<RendererComponent*> owners_;
    // One material per debug-sphere colour (by packed RGBA), kept for the system's life.
    std::unordered_map<std::uint32_t, std::unique_ptr<Material>> debugMaterials_;
};

/// Joins `component` to its world's render system once (`joinedTo` remembers which system); does
/// nothing when the world has none (a system added later finds it by itself).
void joinRenderSystem(Component& component, std::uint64_t& joinedTo);

}  // namespace cr
