/*
 * Turns a world's cameras, renderers and lens flares into a drawn frame, or into visibility
 * answers when there is no renderer to draw with. Components enter three lists through join;
 * render snapshots the cameras into views, lets the renderers fill a queue, culls that queue
 * against the views and hands the surviving items on to be drawn view by view, until endFrame
 * presents the result. A stamp renewed by each render step ties cached views and answers to their
 * frame, which is how the undrawn path knows what it has already computed. The scene's lighting
 * must reach the renderer before culling starts, because the queue is given its sun direction.
 */
#include "engine/render/render_system.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/camera_component.h"
#include "engine/render/debug_draw.h"
#include "engine/render/frustum.h"
#include "engine/render/gl.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/lens_flare_component.h"
#include "engine/render/line_batch.h"
#include "engine/render/material.h"
#include "engine/render/particle_batch.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/render_serial.h"
#include "engine/render/renderer.h"
#include "engine/render/renderer_component.h"
#include "engine/render/window.h"

#include <glm/gtc/matrix_transform.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace cr {

// A camera as it stood when the frame's views were collected. Description, matrix and frustum are
// derived together, so culling and drawing agree; the raw pointer is there for draw to match
// flares to their camera.
struct RenderSystem::View {
    Camera* camera = nullptr;
    CameraDesc desc;
    Frustum frustum;
    glm::mat4 clipFromWorld{1};
};

RenderSystem::RenderSystem() : serial_(nextRenderSerial()) {}

RenderSystem::RenderSystem(Renderer& renderer, Window& window)
    : renderer_(&renderer), window_(&window), gpu_(std::make_unique<GpuResources>(renderer)),
      lines_(std::make_unique<LineBatch>()), serial_(nextRenderSerial()) {}

// Defined here because the header only forward-declares GpuResources, LineBatch, Material and
// View, and destroying the members that own them needs the complete types.
RenderSystem::~RenderSystem() = default;

void RenderSystem::setQuality(GraphicsQuality quality) {
    quality_ = quality;
    levers_ = cr::qualityLevers(quality);
    // The level has just rewritten all the levers, so the override has to be put back before they
    // go to the renderer.
    if (msaaOverride_) levers_.msaaSamples = *msaaOverride_;
    if (renderer_) renderer_->setQuality(levers_);
}

// Samples are held to 0 to 16, so a request for 32 becomes 16. Clearing warmed_ makes the next
// drawn frame warm up again under the new setting.
void RenderSystem::overrideMultisampling(int samples) {
    msaaOverride_ = std::clamp(samples, 0, 16);
    levers_.msaaSamples = *msaaOverride_;
    if (renderer_) renderer_->setQuality(levers_);
    warmed_ = false;
}

glm::ivec2 RenderSystem::frameSize() const {
    if (window_) {
        glm::ivec2 s = window_->drawableSize();
        // Neither side goes below one pixel, so a window with an empty drawable still gives a size
        // that an aspect ratio can be computed from.
        return {std::max(s.x, 1), std::max(s.y, 1)};
    }
    return {std::max(frameSize_.x, 1), std::max(frameSize_.y, 1)};
}

LightingDesc& RenderSystem::lighting(const World& world) {
    // A change of scene id throws away the previous scene's values. Since a reference is returned,
    // edits made through it stay until that happens, and render copies them into the renderer each
    // drawn frame.
    if (lightingScene_ != world.currentScene().id) {
        lighting_ = LightingDesc{};
        lightingScene_ = world.currentScene().id;
    }
    return lighting_;
}

void RenderSystem::setSceneLighting(const World& world, const LightingDesc& l) {
    lighting_ = l;
    lightingScene_ = world.currentScene().id;
}

void RenderSystem::join(Component& c, std::uint64_t& joinedTo) {
    // Serials are never 0, so a joinedTo of 0 matches no system, while a component already marked
    // with this serial is turned away and cannot be listed twice.
    if (joinedTo == serial_) return;
    joinedTo = serial_;
    if (auto* r = dynamic_cast<RendererComponent*>(&c)) renderers_.emplace_back(r);
    else if (auto* cam = dynamic_cast<Camera*>(&c)) cameras_.emplace_back(cam);
    else if (auto* f = dynamic_cast<LensFlare*>(&c)) flares_.emplace_back(f);
}

void joinRenderSystem(Component& c, std::uint64_t& joinedTo) {
    if (auto* rs = c.world().system<RenderSystem>()) rs->join(c, joinedTo);
}

void RenderSystem::scan(World& world) {
    // Components that went live before this system joined the world.
    scanned_ = true;
    // Components that joined by themselves carry this system's serial already, so join ignores
    // them here and adds just the ones that were missed.
    for (auto* r : world.findComponents<RendererComponent>(true)) join(*r, r->joinedTo_);
    for (auto* c : world.findComponents<Camera>(true)) join(*c, c->joinedTo_);
    for (auto* f : world.findComponents<LensFlare>(true)) join(*f, f->joinedTo_);
}

void RenderSystem::collectViews(std::vector<View>& views) {
    // Refs that have gone empty are dropped first, as the loop below dereferences each one without
    // a check.
    std::erase_if(cameras_, [](const Ref<Camera>& r) { return !r; });
    const glm::ivec2 size = frameSize();
    for (const Ref<Camera>& r : cameras_) {
        Camera* c = r.get();
        if (!c->isActiveAndEnabled()) continue;
        View v;
        v.camera = c;
        v.desc = c->describe();
        const float aspect = viewportAspect(v.desc.viewport, size.x, size.y);
        // The view matrix applies first and the projection second. The frustum is then cut from
        // this same product, so its planes are in world space and spheres can be tested without
        // transforming them.
        v.clipFromWorld = projectionMatrix(v.desc, aspect) * viewMatrix(v.desc);
        v.frustum = Frustum::fromMatrix(v.clipFromWorld);
        views.push_back(v);
    }
    // Stable, so cameras of equal depth keep the order in which they joined and do not swap from
    // one frame to the next.
    std::stable_sort(views.begin(), views.end(), [](const View& a, const View& b) { return a.desc.depth < b.desc.depth; });
}

bool RenderSystem::seenByAny(const std::vector<View>& views, int layer, const glm::vec3& centre, float radius) {
    // Shifting a 32-bit mask by a negative or too large count is undefined, so such layers count
    // as unseen. With a mask of binary 101, layers 0 and 2 pass and layer 1 does not.
    if (layer < 0 || layer > 31) return false;
    for (const View& v : views) {
        if (((v.desc.cullingMask >> layer) & 1u) && v.frustum.intersectsSphere(centre, radius)) return true;
    }
    return false;
}

// An empty view list gives false, which would read as too far away, so both callers deal with
// having no views before they ask.
bool RenderSystem::withinDrawDistance(const std::vector<View>& views, const glm::vec3& at, float distance) {
    for (const View& v : views)
        if (glm::distance(v.desc.position, at) <= distance) return true;
    return false;
}

// Works in two stages: renderers are sifted whole and collect their items into queue_, then each
// item is culled alone. Without a renderer the second stage still sets visibility and counts but
// submits nothing.
void RenderSystem::cullAndSubmit(const std::vector<View>& views) {
    std::erase_if(renderers_, [](const Ref<RendererComponent>& r) { return !r; });
    if (renderer_) queue_.begin(gpu_.get(), renderer_->quality().keptShadows, renderer_->lighting().sunDirection);
    else queue_.begin(gpu_.get());
    owners_.clear();
    for (const Ref<RendererComponent>& ref : renderers_) {
        RendererComponent* r = ref.get();
        // Reset and stamped before any test can skip the renderer, so one that is disabled or too
        // far away reports not visible instead of keeping an older frame's answer.
        r->visible_ = false;
        r->visibleStamp_ = frameStamp_;
        if (!r->isActiveAndEnabled()) continue;
        if (r->detail > levers_.detailDensity) continue;
        // A drawDistance of 0 or less means no limit. With a drawDistance of 50 and a scale of
        // 0.5, the renderer drops out once every camera is more than 25 units away.
        if (r->drawDistance > 0 && !views.empty() && !withinDrawDistance(views, r->object().transform().position(),
                                                                        r->drawDistance * levers_.drawDistanceScale))
            continue;
        ++renderersCulled_;
        // Scenery out of every view is passed over whole instead of part by part.
        glm::vec3 c;
        float radius;
        // The order of the tests matters: c and radius are read only after enclosingSphere has
        // returned true. When it returns false the renderer goes on and is culled item by item.
        if (!views.empty() && r->enclosingSphere(renderer_ != nullptr, c, radius) &&
            !seenByAny(views, r->object().layer(), c, radius))
            continue;
        // The owner number is the slot that the push_back on the next line fills, so the two must
        // stay together. The second stage uses it to get from an entry back to its renderer.
        queue_.setOwner(static_cast<std::uint32_t>(owners_.size()));
        owners_.push_back(r);
        r->collect(queue_);
    }
    for (const RenderQueue::Entry& e : queue_.entries()) {
        const RenderItem& it = e.item;
        if (!it.bounds) continue;
        ++counts_.items;
        glm::vec3 centre;
        float radius;
        transformSphere(it.world, it.bounds->centre, it.bounds->radius, centre, radius);
        const bool seen = seenByAny(views, it.layer, centre, radius);
        if (seen) {
            // One seen item is enough to make its whole renderer visible; unseen items never clear
            // the flag again.
            owners_[e.owner]->visible_ = true;
            ++counts_.visibleItems;
        }
        // What no camera sees is left out, unless its shadow may still fall into a view; the
        // renderer sorts those out against the sun's volume.
        if (renderer_ && it.particles) {
            if (!seen) continue;
            // A copy, because layer, order and the world-space sphere are filled in for this frame
            // while the item in the queue stays as it was collected.
            ParticleDraw d = *it.particles;
            d.layer = it.layer;
            d.sortOrder = it.sortOrder;
            d.centre = centre;
            d.radius = radius;
            renderer_->submitParticles(d);
            ++counts_.submitted;
        } else if (renderer_ && it.mesh && it.material && (seen || it.castsShadow)) {
            // Reached for seen items and for unseen shadow casters, so the submitted count can
            // exceed the visible one.
            DrawItem d;
            d.mesh = it.mesh;
            d.farMesh = it.farMesh;
            d.material = it.material;
            d.world = it.world;
            d.castsShadow = it.castsShadow;
            d.moving = it.moving;
            d.layer = it.layer;
            d.sortOrder = it.sortOrder;
            renderer_->submit(d);
            ++counts_.submitted;
        }
    }
}

void RenderSystem::draw(World& world, const std::vector<View>& views) {
    // Under every camera, and all there is when none draws: the horizon's colour, never black.
    renderer_->clearScene(renderer_->lighting().skyHorizon);

    std::vector<LineVertex> segments;
    if (DebugDraw* dd = debugDraw(world); dd && dd->enabled()) {
        // Each line takes two vertices, which is why the count further down halves the size: three
        // lines give six vertices and a count of 3.
        segments.reserve(dd->lines().size() * 2);
        for (const DebugLine& l : dd->lines()) {
            segments.push_back({l.start, l.colour.vec()});
            segments.push_back({l.end, l.colour.vec()});
        }
    }
    counts_.debugSegments = static_cast<int>(segments.size() / 2);

    std::erase_if(flares_, [](const Ref<LensFlare>& r) { return !r; });
    for (const View& v : views) {
        renderer_->drawScene(v.desc);
        if (!segments.empty())
            lines_->draw(segments, v.clipFromWorld, renderer_->sceneViewport(v.desc.viewport), renderer_->sceneFramebuffer());
        bool flared = false;
        for (const Ref<LensFlare>& r : flares_) {
            LensFlare* f = r.get();
            if (!f->isActiveAndEnabled() || f->strength <= 0) continue;
            // A flare on an object that has a camera shows in that camera's view alone; any other
            // flare shows in the views of cameras tagged MainCamera.
            const bool ownCamera = f->getComponent<Camera>() != nullptr;
            const bool mine = ownCamera ? &f->object() == &v.camera->object()
                                        : v.camera->object().compareTag("MainCamera");
            if (!mine) continue;
            renderer_->addLensFlare(v.desc, std::min(f->strength, 1.0f));
            flared = true;
            ++counts_.lensFlares;
        }
        // The flare belongs to this view: later cameras (a minimap) draw over it.
        if (flared) renderer_->flush2D();
    }
    // Has to come before resolveScene, which points the sprite batch at the window; whatever is
    // still queued here belongs in the 3D view.
    renderer_->flush2D();
    // The UI and the GUI paint at full size over the finished 3D view.
    renderer_->resolveScene();
}

// These spheres go to the renderer directly, past the queue, so they appear neither in the frame's
// counts nor in lastItems. Runs between culling and draw, while the renderer is still taking
// items.
void RenderSystem::submitDebugSpheres(World& world) {
    DebugDraw* dd = debugDraw(world);
    if (!dd || !dd->enabled() || dd->spheres().empty()) return;
    const Mesh* sphere = gpu_->primitive(PrimitiveMesh::Sphere);
    if (!sphere) return;
    const float unitRadius = primitiveBounds(PrimitiveMesh::Sphere).radius;
    for (const DebugSphere& s : dd->spheres()) {
        // Written as a negation so that a radius that is not a number is skipped along with zero
        // and negative ones.
        if (!(s.radius > 0)) continue;
        const glm::vec4 c = glm::clamp(s.colour.vec(), 0.0f, 1.0f);
        // Red takes the top byte and alpha the lowest: (1, 0.5, 0, 1) packs to 0xFF7F00FF. The
        // clamp above keeps each channel within its byte, and colours that truncate to the same
        // bytes share the first one's material.
        const std::uint32_t key = (static_cast<std::uint32_t>(c.x * 255) << 24) | (static_cast<std::uint32_t>(c.y * 255) << 16) |
                                  (static_cast<std::uint32_t>(c.z * 255) << 8) | static_cast<std::uint32_t>(c.w * 255);
        std::unique_ptr<Material>& m = debugMaterials_[key];
        if (!m) {
            m = std::make_unique<Material>();
            m->colour = c;
            m->transparent = c.w < 1.0f;
            m->receivesShadows = false;
            m->fog = false;
        }
        DrawItem d;
        d.mesh = sphere;
        d.material = m.get();
        // The mesh's own radius is divided out: if it is 0.5, a sphere of radius 2 is scaled by 4.
        d.world = glm::scale(glm::translate(glm::mat4(1.0f), s.centre), glm::vec3(s.radius / unitRadius));
        d.castsShadow = false;
        renderer_->submit(d);
    }
}

const std::vector<RenderSystem::View>& RenderSystem::viewsNow() {
    if (viewsStamp_ != frameStamp_) {
        viewsStamp_ = frameStamp_;
        views_.clear();
        collectViews(views_);
    }
    return views_;
}

void RenderSystem::cullNow() {
    // Does nothing while drawing, before the first render step has set world_, or when this
    // frame's pass has already run.
    if (renderer_ || !world_ || passStamp_ == frameStamp_) return;
    passStamp_ = frameStamp_;
    counts_ = FrameCounts{};
    const std::vector<View>& views = viewsNow();
    counts_.cameras = static_cast<int>(views.size());
    cullAndSubmit(views);
}

const RenderSystem::FrameCounts& RenderSystem::lastFrame() {
    cullNow();
    return counts_;
}

const std::vector<RenderQueue::Entry>& RenderSystem::lastItems() {
    cullNow();
    return queue_.entries();
}

bool RenderSystem::sees(RendererComponent& r) {
    // When drawing, render's pass has set the flag. Otherwise a matching stamp means this frame
    // has answered already, either here or in cullNow, and the stored answer is repeated.
    if (renderer_ || r.visibleStamp_ == frameStamp_ || !world_) return r.visible_;
    // Culled alone, as the frame's pass would cull it: the enclosing sphere first, then its items.
    r.visibleStamp_ = frameStamp_;
    r.visible_ = false;
    if (r.joinedTo_ != serial_ || !r.isActiveAndEnabled()) return false;
    const std::vector<View>& views = viewsNow();
    if (views.empty()) return false;
    if (r.detail > levers_.detailDensity) return false;
    if (r.drawDistance > 0 &&
        !withinDrawDistance(views, r.object().transform().position(), r.drawDistance * levers_.drawDistanceScale))
        return false;
    ++renderersCulled_;
    glm::vec3 c;
    float radius;
    if (r.enclosingSphere(false, c, radius) && !seenByAny(views, r.object().layer(), c, radius)) return false;
    // A queue of its own, so that asking about one renderer does not disturb the entries lastItems
    // may have handed out from queue_.
    scratch_.begin(nullptr);
    r.collect(scratch_);
    for (const RenderQueue::Entry& e : scratch_.entries()) {
        const RenderItem& it = e.item;
        if (!it.bounds) continue;
        transformSphere(it.world, it.bounds->centre, it.bounds->radius, c, radius);
        if (seenByAny(views, it.layer, c, radius)) return r.visible_ = true;
    }
    return false;
}

void RenderSystem::render(World& world) {
    if (!scanned_) scan(world);
    // A fresh stamp makes every cached view, pass and per-renderer answer stale at once, with no
    // need to visit them.
    frameStamp_ = nextRenderSerial();
    if (!renderer_) {
        // Nothing is drawn, so nothing is culled: questions are answered when they are asked.
        world_ = &world;
        return;
    }
    counts_ = FrameCounts{};
    std::vector<View> views;
    collectViews(views);
    counts_.cameras = static_cast<int>(views.size());
    if (renderer_) {
        const glm::ivec2 size = frameSize();
        // Set before cullAndSubmit, which reads the sun direction from the renderer, and copied
        // anew each frame, so changes made straight on the renderer's lighting do not last.
        renderer_->lighting() = lighting(world);
        renderer_->beginFrame(size.x, size.y);
        frameOpen_ = true;
        if (!warmed_) {
            warmed_ = true;
            // The warm-up runs whatever the log level is, because a function's arguments are
            // evaluated before the call. It comes after beginFrame, which prepares the target it
            // draws into.
            spdlog::debug("shader variants built for the frames to come in {:.0f} ms", renderer_->warmUp());
        }
    }
    cullAndSubmit(views);
    if (renderer_) {
        submitDebugSpheres(world);
        draw(world, views);
    }
}

void RenderSystem::endFrame(World& world) {
    // Stays false without a renderer, which keeps the calls below from going through null gpu_ and
    // window_ pointers.
    if (!frameOpen_) return;
    frameOpen_ = false;
    renderer_->endFrame();
    gpu_->endFrame();
    if (frameDrawn_) frameDrawn_(world);
    window_->present();
}

}  // namespace cr
