/*
 * Draws submitted meshes and particles with OpenGL, camera by camera, with sun shadows, sky and
 * batched sprites. A frame runs from beginFrame, which clears the lists and readies the scene
 * target, through the submit calls and one drawScene per camera, to resolveScene and endFrame.
 * Each drawScene picks detail levels, culls, renders or reuses a shadow map, uploads its instance
 * matrices once and then draws opaque batches, sky and finally the transparent ones interleaved
 * with particles. The 3D view may go to an off-screen target of another size or sample count, and
 * resolveScene copies it to the window so that later 2D work lands there at full size. Item
 * indices run through all the lists, so items_ and nearMeshes_ have to stay parallel for the whole
 * frame.
 */
#include "engine/render/renderer.h"

#include "engine/render/frustum.h"
#include "engine/render/gl.h"
#include "engine/render/gl_check.h"
#include "engine/render/lens_flare.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_data.h"
#include "engine/render/procedural_textures.h"
#include "engine/render/render_error.h"
#include "engine/render/scene_target.h"
#include "engine/render/shader.h"
#include "engine/render/shader_sources.h"
#include "engine/render/shadow_cache.h"
#include "engine/render/shadow_fit.h"
#include "engine/render/shadow_map.h"
#include "engine/render/stream_buffer.h"
#include "engine/render/texture.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

namespace cr {

namespace {
// sceneProgram writes these two units into each program once, so textures and shadow maps must be
// bound to the same units when drawing.
constexpr int kTextureUnit = 0;
constexpr int kShadowUnit = 1;
// How far (world units) beyond the shadowed view a caster can stand toward the sun and still
// throw its shadow into it.
constexpr float kCasterReach = 40.0f;

// The unit vector against the light's direction: (0, -2, 0) gives (0, 1, 0). A zero direction
// counts as a sun straight overhead, which avoids dividing by zero.
glm::vec3 towardSun(const LightingDesc& l) {
    float len = glm::length(l.sunDirection);
    return len > 0 ? -l.sunDirection / len : glm::vec3(0, 1, 0);
}
}  // namespace

// Needs a current GL context, as programs, textures and buffers are made at once.
Renderer::Renderer() {
    shadowProgram_ = std::make_unique<ShaderProgram>("shadow", shaders::kShadowVertex, shaders::kShadowFragment);
    skyProgram_ = std::make_unique<ShaderProgram>("sky", shaders::kSkyVertex, shaders::kSkyFragment);
    sprites_ = std::make_unique<SpriteBatch>();
    particleBatch_ = std::make_unique<ParticleBatch>();
    TextureOptions o;
    o.mipmaps = true;
    softDisc_ = std::make_unique<Texture>(makeSoftDisc(64), o);
    ring_ = std::make_unique<Texture>(makeRing(128), o);
    glGenBuffers(1, &instanceBuffer_);
    glGenBuffers(1, &shadowInstanceBuffer_);
    // The sky is drawn without any vertex attributes, but a core profile still wants a vertex
    // array bound for a draw call.
    glGenVertexArrays(1, &emptyVao_);
    // The common variants up front, so the first frame does not stall compiling them.
    sceneProgram(true, false, true, true, true);
    // Variants are keyed by the levers in force now; a later switch to or from one shadow tap
    // builds the shadowed ones again under another key.
    sceneProgram(true, false, true, true, false);
    sceneProgram(false, false, false, true, false);
    // Two-tone ground, near (shadowed) and far.
    sceneProgram(true, false, true, true, true, true);
    sceneProgram(true, false, false, true, true, true);
    checkGlErrors("renderer set-up");
}

Renderer::~Renderer() {
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (shadowInstanceBuffer_) glDeleteBuffers(1, &shadowInstanceBuffer_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

// Only stores the levers. The scene target follows at the next beginFrame and the shadow map when
// it is next asked for. A scale of 0.3 is raised to 0.5, and one that is not finite counts as 1.
void Renderer::setQuality(const QualityLevers& levers) {
    quality_ = levers;
    quality_.renderScale = std::clamp(std::isfinite(levers.renderScale) ? levers.renderScale : 1.0f, 0.5f, 1.0f);
    quality_.msaaSamples = std::clamp(levers.msaaSamples, 0, 16);
}

int Renderer::msaaSamples() const { return target_ ? target_->samples() : 0; }

unsigned Renderer::sceneFramebuffer() const { return target_ ? target_->framebuffer() : 0; }

glm::ivec2 Renderer::scenePixels() const { return target_ ? target_->size() : glm::ivec2(width_, height_); }

glm::ivec4 Renderer::sceneViewport(const ViewportRect& viewport) const {
    const glm::ivec2 px = scenePixels();
    return viewportPixels(viewport, px.x, px.y);
}

void Renderer::prepareTarget() {
    const glm::ivec2 full(width_, height_);
    // For example, 1280 x 720 at a scale of 0.75 gives 960 x 540. The lower bound keeps a tiny
    // window from rounding down to an empty target.
    const glm::ivec2 scaled = glm::max(glm::ivec2(glm::round(glm::vec2(full) * quality_.renderScale)), glm::ivec2(1));
    if (scaled == full && quality_.msaaSamples == 0) {
        // Full size without multisampling needs no target: target_ stays null and the framebuffer
        // queries fall back to 0, the window itself.
        target_.reset();
    } else if (!target_ || target_->size() != scaled || target_->requestedSamples() != quality_.msaaSamples) {
        // The old target is released before the new one is made, so the two never take up memory
        // together. If making it fails, target_ is left null and the frame draws straight to the
        // window.
        target_.reset();
        try {
            target_ = std::make_unique<SceneTarget>(scaled, quality_.msaaSamples);
        } catch (const RenderError& e) {
            // Drawing straight into the window is always possible: the levers are a wish.
            spdlog::warn("{}; drawing the 3D view at full size", e.what());
        }
        // A target that gives neither fewer pixels nor samples only costs the copy.
        if (target_ && target_->samples() == 0 && scaled == full) target_.reset();
    }
    sceneOpen_ = target_ != nullptr;
    sprites_->setTarget(sceneFramebuffer(), scenePixels());
}

void Renderer::bindScene() const { glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer()); }

void Renderer::clearScene(const glm::vec3& colour) {
    bindScene();
    const glm::ivec2 px = scenePixels();
    // glClear obeys the scissor box and the write masks, so leftovers from earlier drawing are
    // undone first or parts of the target would keep old contents.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, px.x, px.y);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(colour.x, colour.y, colour.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Renderer::resolveScene() {
    // Does nothing when there is no target or it has been resolved already, so endFrame can call
    // it again without copying twice.
    if (!sceneOpen_) return;
    sceneOpen_ = false;
    target_->resolve(0, {width_, height_});
    glViewport(0, 0, width_, height_);
    // From here on sprites go to the window at its full size; any meant for the 3D view must have
    // been flushed before.
    sprites_->setTarget(0, {width_, height_});
}

// Returns the program for a set of features, building it on first use. A program found in the
// cache is not made current, so callers have to call use themselves.
ShaderProgram& Renderer::sceneProgram(bool lit, bool textured, bool shadows, bool fog, bool faceted, bool toned) {
    // Unlit surfaces take neither shadows nor facets, so dropping both here lets such requests
    // share one program instead of compiling identical ones.
    shadows = shadows && lit;
    faceted = faceted && lit;
    const bool oneTap = shadows && quality_.shadowTaps == 1;
    // One bit per feature: lit, shadowed, fogged and faceted give 1 + 4 + 8 + 16 = 29, and with a
    // single shadow tap 61. A new feature needs a bit of its own, or two variants would share a
    // program.
    int key = (lit ? 1 : 0) | (textured ? 2 : 0) | (shadows ? 4 : 0) | (fog ? 8 : 0) | (faceted ? 16 : 0) |
              (oneTap ? 32 : 0) | (toned ? 64 : 0);
    auto it = scenePrograms_.find(key);
    if (it != scenePrograms_.end()) return *it->second;
    std::string defines;
    if (lit) defines += "#define LIT\n";
    if (textured) defines += "#define TEXTURED\n";
    if (shadows) defines += "#define SHADOWS\n";
    if (fog) defines += "#define FOG\n";
    if (faceted) defines += "#define FACETED\n";
    if (oneTap) defines += "#define SHADOW_ONE_TAP\n";
    if (toned) defines += "#define TONED\n";
    auto p = std::make_unique<ShaderProgram>("scene " + std::to_string(key), shaders::kSceneVertex,
                                             shaders::kSceneFragment, defines);
    // Uniform values stay with a program, so the sampler units are set this once; the program has
    // to be in use for that.
    p->use();
    p->set("u_texture", kTextureUnit);
    p->set("u_shadowMap", kShadowUnit);
    return *scenePrograms_.emplace(key, std::move(p)).first->second;
}

// Must come before any submit of the frame, since it empties the lists they fill. Visibility of
// the previous frame lives in visibleLast_ and is left alone.
void Renderer::beginFrame(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    items_.clear();
    nearMeshes_.clear();
    particles_.clear();
    visibleNow_.clear();
    stats_ = RenderStats{};
    frameDone_ = false;
    keptServed_ = false;
    sprites_->begin(width_, height_);
    prepareTarget();
}

void Renderer::submit(const DrawItem& item) {
    if (!item.mesh || !item.material) return;
    items_.push_back(item);
    // drawScene may swap an item's mesh for its far version; this parallel list remembers the one
    // submitted, so it can be put back for the next camera.
    nearMeshes_.push_back(item.mesh);
    ++stats_.itemsSubmitted;
}

// The instances are kept by pointer and read again in drawScene, so they have to outlive the
// frame's drawing.
void Renderer::submitParticles(const ParticleDraw& particles) {
    if (!particles.instances || particles.instances->empty()) return;
    particles_.push_back(particles);
}

void Renderer::uploadInstances(unsigned buffer, const DrawList& list) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    streamBufferData(GL_ARRAY_BUFFER, list.instances.size() * sizeof(glm::mat4),
                     list.instances.empty() ? nullptr : list.instances.data());
}

ShadowMap& Renderer::shadowMapForQuality() {
    // A quality size above 0 wins over the lighting's own; either way the result lies between 256
    // and 4096.
    const int size = std::clamp(quality_.shadowMapSize > 0 ? quality_.shadowMapSize : lighting_.shadowMapSize, 256, 4096);
    // A kept map is copied from this one, so the two share size and format.
    const bool compact = quality_.keptShadows;
    if (!shadowMap_ || shadowMap_->size() != size || shadowMap_->compact() != compact) {
        // A new map makes the kept copy useless, so both it and the cache's record of what it
        // holds go too; otherwise covers could accept a map that no longer exists.
        shadowMap_ = std::make_unique<ShadowMap>(size, compact);
        keptMap_.reset();
        shadowCache_.forget();
    }
    if (!compact && keptMap_) {
        keptMap_.reset();
        shadowCache_.forget();
    }
    return *shadowMap_;
}

// Draws whatever shadowList_ holds, so the caller builds that list first. Both callers bind the
// scene's framebuffer again afterwards.
void Renderer::drawShadowPass(ShadowMap& map, const glm::mat4& shadowFromWorld) {
    map.beginPass();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // Light-facing faces only, as in the view (half the triangles); double-sided parts cast both.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, so that lit surfaces do not shadow
    // themselves through rounding.
    glPolygonOffset(1.5f, 3.0f);
    if (!shadowList_.batches.empty()) {
        uploadInstances(shadowInstanceBuffer_, shadowList_);
        shadowProgram_->use();
        shadowProgram_->set("u_clipFromWorld", shadowFromWorld);
        for (const InstanceBatch& b : shadowList_.batches) {
            if (b.twoSided) glDisable(GL_CULL_FACE); else glEnable(GL_CULL_FACE);
            b.mesh->bindForInstances(shadowInstanceBuffer_, b.first * sizeof(glm::mat4));
            b.mesh->drawInstanced(static_cast<int>(b.count));
            ++stats_.shadowDrawCalls;
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    ++stats_.shadowPasses;
}

// Reuses the kept map while it still covers the view and its casters have not changed; otherwise
// it draws a new one for a box around the view. The matrix and texel size returned belong to the
// kept map, not to this camera's exact view.
const ShadowMap& Renderer::keptShadowMap(const CameraDesc& camera, float aspect, glm::mat4& shadowFromWorld,
                                         float& texel) {
    ShadowMap& target = shadowMapForQuality();
    const int size = target.size();
    if (!keptMap_) {
        keptMap_ = std::make_unique<ShadowMap>(size, true);
        shadowCache_.forget();
    }
    // Small casters are left out as they would look from halfway into the shadowed distance: a
    // kept map must not change with where the camera is inside it.
    const float minRadius = quality_.minCasterSize * lighting_.shadowDistance * 0.5f;
    // Fills casters_ and keptNow_ for a given fit, leaving out small ones: a minimum size of 0.01
    // and a shadow distance of 100 give a least radius of 0.5. Sorting makes the list independent
    // of the order of submission.
    auto standing = [&](const ShadowFit& fit) {
        casters_.clear();
        cullKeptCasters(items_, Frustum::fromMatrix(fit.clipFromWorld), minRadius, casters_);
        keptNow_.clear();
        for (std::uint32_t i : casters_) {
            KeptCaster k;
            // Keyed by the submitted mesh, not the one in the item, which may be the far version
            // just now; a mere detail switch must not look like a changed caster.
            k.key = casterKey(items_[i], nearMeshes_[i]);
            itemSphere(items_[i], k.centre, k.radius);
            keptNow_.push_back(k);
        }
        std::sort(keptNow_.begin(), keptNow_.end());
    };
    const ShadowSphere view = shadowedViewSphere(camera, aspect, lighting_.shadowDistance);
    bool fresh = !shadowCache_.covers(view, lighting_.sunDirection, size);
    // Covering the view is not enough, as something may have moved. The casters are gathered again
    // for the old fit and compared, along with the frustum of the shadowed part of the view.
    if (!fresh) {
        CameraDesc slice = camera;
        slice.farClip = std::min(camera.farClip, lighting_.shadowDistance);
        standing(shadowCache_.fit());
        fresh = shadowCache_.castersChanged(
            keptNow_, Frustum::fromMatrix(projectionMatrix(slice, aspect) * viewMatrix(slice)), kCasterReach);
    }
    if (fresh) {
        const ShadowSphere box = ShadowCache::boxFor(view);
        const ShadowFit fit = fitSunShadowAround(box, lighting_.sunDirection, size, kCasterReach);
        // Gathered again because the new fit covers a different region; casters_ may still hold
        // those of the old one.
        standing(fit);
        // Far versions by the distance from the box's middle, not from this frame's camera: the
        // map serves every view inside the box.
        const float farDistance = quality_.farDetailDistance;
        // The meshes chosen for this camera's view are saved here and restored once the batches
        // are built, since the opaque pass afterwards must draw the view's own choice.
        keptMeshes_.clear();
        for (std::uint32_t i : casters_) {
            DrawItem& it = items_[i];
            keptMeshes_.push_back(it.mesh);
            if (it.farMesh) {
                const bool far = farDistance > 0 && glm::distance(glm::vec3(it.world[3]), box.centre) > farDistance;
                it.mesh = far ? it.farMesh : nearMeshes_[i];
            }
        }
        shadowList_.clear();
        buildShadowBatches(items_, casters_, shadowList_);
        for (std::size_t k = 0; k < casters_.size(); ++k) items_[casters_[k]].mesh = keptMeshes_[k];
        stats_.shadowCasters += static_cast<int>(casters_.size());
        drawShadowPass(target, fit.clipFromWorld);
        // The working map is free for other cameras to overwrite later in the frame, while the
        // copy lives on across frames.
        keptMap_->copyFrom(target);
        bindScene();
        checkGlErrors("kept shadow pass");
        // Records what the map was drawn for, which is what the next call's covers and
        // castersChanged compare against.
        shadowCache_.keep(box, fit, lighting_.sunDirection, size, keptNow_);
        spdlog::debug("kept shadow map drawn again: {} casters standing in a box {:.0f} units across", casters_.size(), 2 * box.radius);
    }
    shadowFromWorld = shadowCache_.fit().clipFromWorld;
    texel = shadowCache_.fit().texelSize;
    return *keptMap_;
}

// Draws a map fitted to this camera on every call. It lives in the shared shadowMap_, so it holds
// until the next shadowed camera draws its own.
const ShadowMap& Renderer::renderShadowMap(const CameraDesc& camera, float aspect, glm::mat4& shadowFromWorld,
                                           float& texel) {
    const int size = shadowMapForQuality().size();
    ShadowFit fit = fitSunShadow(camera, aspect, lighting_.sunDirection, lighting_.shadowDistance, size, kCasterReach);
    shadowFromWorld = fit.clipFromWorld;
    texel = fit.texelSize;

    CameraDesc slice = camera;
    slice.farClip = std::min(camera.farClip, lighting_.shadowDistance);
    const Frustum viewSlice = Frustum::fromMatrix(projectionMatrix(slice, aspect) * viewMatrix(slice));
    const glm::vec3 dir = -towardSun(lighting_);
    casters_.clear();
    // A caster matters when its shadow can fall into the shadowed part of the view; the sweep
    // reaches as far toward the ground as the map reaches behind the view.
    cullShadowCasters(items_, Frustum::fromMatrix(fit.clipFromWorld), viewSlice, dir, kCasterReach, casters_);
    if (quality_.minCasterSize > 0) {
        // Casters that look tiny from the camera throw shadows nobody sees.
        const float minSize = quality_.minCasterSize;
        std::erase_if(casters_, [&](std::uint32_t i) {
            glm::vec3 c;
            float r;
            itemSphere(items_[i], c, r);
            // With a minimum size of 0.01, a caster 100 units from the camera needs a radius of at
            // least 1 to stay, and one 10 units away only 0.1.
            return r < minSize * glm::distance(c, camera.position);
        });
    }
    shadowList_.clear();
    buildShadowBatches(items_, casters_, shadowList_);
    stats_.shadowCasters += static_cast<int>(casters_.size());
    drawShadowPass(*shadowMap_, shadowFromWorld);
    bindScene();
    checkGlErrors("shadow pass");
    return *shadowMap_;
}

// Draws the batches in the range from up to but not including to; an empty range draws nothing.
// The instance matrices must already be in buffer, uploaded from the same list.
void Renderer::drawBatches(const DrawList& list, std::size_t from, std::size_t to, unsigned buffer,
                           const glm::mat4& clipFromWorld, const glm::mat4& shadowFromWorld, float shadowTexel,
                           const CameraDesc& camera, bool withShadows) {
    const LightingDesc& L = lighting_;
    ShaderProgram* current = nullptr;
    std::vector<ShaderProgram*> prepared;
    // Matches neither wanted state, so the first batch sets face culling explicitly; later ones
    // touch it just when it changes.
    int cull = -1;  // unknown
    for (std::size_t i = from; i < to; ++i) {
        const InstanceBatch& b = list.batches[i];
        const Material& m = *b.material;
        // A batch looks up shadows only if both the pass and its material want them, and the same
        // goes for fog between scene and material.
        ShaderProgram& p = sceneProgram(m.lit, m.texture != nullptr, withShadows && m.receivesShadows,
                                        m.fog && L.fog, b.mesh->faceted(), b.mesh->toned());
        if (&p != current) {
            p.use();
            current = &p;
            // Values common to the whole call are set the first time a program turns up. Going
            // back to an earlier program needs just use, as it has kept them.
            if (std::find(prepared.begin(), prepared.end(), &p) == prepared.end()) {
                prepared.push_back(&p);
                p.set("u_clipFromWorld", clipFromWorld);
                p.set("u_shadowFromWorld", shadowFromWorld);
                // The offset is in world units and grows with the texel, so a coarser map gets a
                // larger one: 0.05 units per texel gives 0.075.
                p.set("u_shadowNormalOffset", shadowTexel * 1.5f);
                p.set("u_toSun", towardSun(L));
                p.set("u_sunLight", L.sunColour * L.sunIntensity);
                p.set("u_ambientSky", L.ambientSky * L.ambientIntensity);
                p.set("u_ambientGround", L.ambientGround * L.ambientIntensity);
                p.set("u_cameraPos", camera.position);
                // An orthographic camera looks along parallel rays, so its eye is moved 100000
                // units back, which makes the direction to it nearly equal across the view.
                p.set("u_facingEye", camera.orthographic ? camera.position - cameraForward(camera) * 1.0e5f
                                                         : camera.position);
                // Holds the fog's end a little beyond its start, so equal or reversed settings do
                // not leave an empty range.
                p.set("u_fog", glm::vec3(L.fogStart, std::max(L.fogEnd, L.fogStart + 1e-3f), L.fogMax));
                p.set("u_skyHorizon", L.skyHorizon);
                p.set("u_skyZenith", L.skyZenith);
                p.set("u_fogColour", glm::vec4(glm::vec3(L.fogColour), std::clamp(L.fogColour.w, 0.0f, 1.0f)));
                // Without a map the size counts as 1, which keeps the texel step below from
                // dividing by zero.
                float mapSize = shadowMap_ ? static_cast<float>(shadowMap_->size()) : 1.0f;
                p.set("u_shadowParams", glm::vec3(1.0f / mapSize, std::clamp(L.shadowStrength, 0.0f, 1.0f),
                                                  L.shadowDistance * 0.8f));
                p.set("u_shadowDistance", L.shadowDistance);
            }
        }
        p.set("u_colour", m.colour);
        if (b.mesh->toned()) p.set("u_toneColour", m.toneColour);
        p.set("u_uvScale", m.uvScale);
        if (m.texture) m.texture->bind(kTextureUnit);
        int wantCull = m.doubleSided ? 0 : 1;
        if (wantCull != cull) {
            if (wantCull) glEnable(GL_CULL_FACE); else glDisable(GL_CULL_FACE);
            cull = wantCull;
        }
        // The batch's matrices start at this byte offset: a matrix is 64 bytes, so a batch whose
        // first instance is 10 starts at 640.
        b.mesh->bindForInstances(buffer, b.first * sizeof(glm::mat4));
        b.mesh->drawInstanced(static_cast<int>(b.count));
        ++stats_.drawCalls;
        // Widened before multiplying, so that a large mesh with many instances does not overflow
        // an int.
        stats_.triangles += static_cast<long long>(b.mesh->triangleCount()) * b.count;
    }
    glBindVertexArray(0);
}

void Renderer::drawSky(const CameraDesc& camera, const glm::mat4& view, const glm::mat4& proj) {
    // Dropping the translation keeps the sky centred on the camera, so it turns with the view but
    // does not shift when the camera moves.
    glm::mat4 rotationOnly = glm::mat4(glm::mat3(view));
    skyProgram_->use();
    skyProgram_->set("u_worldDirFromClip", glm::inverse(proj * rotationOnly));
    skyProgram_->set("u_skyHorizon", lighting_.skyHorizon);
    skyProgram_->set("u_skyZenith", lighting_.skyZenith);
    skyProgram_->set("u_toSun", towardSun(lighting_));
    skyProgram_->set("u_sunColour", lighting_.sunColour);
    // An orthographic view shows no sun disc, just as sunScreenPosition gives it no flare.
    skyProgram_->set("u_sunDisc", camera.orthographic ? 0.0f : lighting_.sunDiscStrength);
    // Lets a fragment at exactly the cleared depth pass, which GL_LESS would refuse. Depth writes
    // are off so the sky leaves nothing to hide later draws; both settings are put back below.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    checkGlErrors("sky pass");
}

// Draws one camera from the frame's items, which can be done repeatedly with different cameras.
// Shadow maps are drawn in the middle, so the scene's framebuffer, viewport and state are set up
// only after them.
void Renderer::drawScene(const CameraDesc& camera) {
    ++stats_.cameras;
    const glm::ivec4 vp = sceneViewport(camera.viewport);
    // The aspect of the frame's own viewport: a scaled view must not stretch.
    const float aspect = viewportAspect(camera.viewport, width_, height_);
    const glm::mat4 view = viewMatrix(camera);
    const glm::mat4 proj = projectionMatrix(camera, aspect);
    const glm::mat4 clipFromWorld = proj * view;

    // Far parts draw their version with fewer facets in this view and its shadow pass: a few
    // pixels across, the facets they lose do not show, and each triangle costs setting up.
    const float farDistance = quality_.farDetailDistance;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        DrawItem& it = items_[i];
        if (!it.farMesh) continue;
        // Measured from the item's origin, the translation column of its matrix. Both outcomes
        // write the mesh, because an earlier camera may have left the other one there; a distance
        // of 0 or less turns far versions off.
        const bool far = farDistance > 0 && glm::distance(glm::vec3(it.world[3]), camera.position) > farDistance;
        it.mesh = far ? it.farMesh : nearMeshes_[i];
    }

    opaque_.clear();
    transparent_.clear();
    int culled = 0;
    cullItems(items_, Frustum::fromMatrix(clipFromWorld), camera.cullingMask, opaque_, transparent_, culled);
    stats_.itemsCulled += culled;
    stats_.itemsDrawn += static_cast<int>(opaque_.size() + transparent_.size());
    for (const auto* set : {&opaque_, &transparent_})
        for (std::uint32_t i : *set)
            if (items_[i].userId != 0) visibleNow_.push_back(items_[i].userId);

    const bool shadows = lighting_.shadows && camera.shadows && !opaque_.empty();
    glm::mat4 shadowFromWorld(1.0f);
    float shadowTexel = 0;
    const ShadowMap* sampled = nullptr;
    if (shadows) {
        // One kept map serves the frame's first shadowed camera; any other draws its own.
        if (quality_.keptShadows && !keptServed_) {
            sampled = &keptShadowMap(camera, aspect, shadowFromWorld, shadowTexel);
            // Serving a second camera would pull the kept box to another place and force a redraw
            // each time the two alternate, so the others go through renderShadowMap.
            keptServed_ = true;
        } else {
            sampled = &renderShadowMap(camera, aspect, shadowFromWorld, shadowTexel);
        }
    }

    // Particles stand among the transparent items: each emitter's draw goes between the items
    // that sort before it and those after it (sort order, then farther first).
    const glm::vec3 forward = cameraForward(camera);
    visibleParticles_.clear();
    const Frustum frustum = Frustum::fromMatrix(clipFromWorld);
    for (std::uint32_t i = 0; i < particles_.size(); ++i) {
        const ParticleDraw& p = particles_[i];
        if (p.layer < 0 || p.layer > 31 || !((camera.cullingMask >> p.layer) & 1u)) continue;
        if (frustum.intersectsSphere(p.centre, p.radius)) visibleParticles_.push_back(i);
    }
    // Depth along the view direction, not straight distance, and the transparent items below are
    // measured the same way, so the two can be compared.
    auto particleDepth = [&](std::uint32_t i) { return glm::dot(particles_[i].centre - camera.position, forward); };
    std::stable_sort(visibleParticles_.begin(), visibleParticles_.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (particles_[a].sortOrder != particles_[b].sortOrder) return particles_[a].sortOrder < particles_[b].sortOrder;
        return particleDepth(a) > particleDepth(b);
    });
    // One more segment than there are particle draws: segment s is drawn just before particle draw
    // s, and the last one after them all.
    segments_.assign(visibleParticles_.size() + 1, {});
    for (std::uint32_t t : transparent_) {
        glm::vec3 c;
        float r;
        itemSphere(items_[t], c, r);
        const float depth = glm::dot(c - camera.position, forward);
        const int order = items_[t].sortOrder;
        // Particle draws that come before this item.
        auto before = std::partition_point(visibleParticles_.begin(), visibleParticles_.end(), [&](std::uint32_t p) {
            // Agrees with the order the particle draws were sorted in, as partition_point
            // requires. With emitters at depths 30 and 10 and equal order, an item at depth 20
            // goes into segment 1, between them.
            return particles_[p].sortOrder < order || (particles_[p].sortOrder == order && particleDepth(p) > depth);
        });
        segments_[static_cast<std::size_t>(before - visibleParticles_.begin())].push_back(t);
    }

    list_.clear();
    // Things wholly beyond the shadows' reach draw with the variant that looks up no shadow: in
    // them the shadow has faded to nothing anyway, and the lookups are most of a pixel's cost.
    std::size_t shadowedBatches = 0;
    if (shadows) {
        std::vector<std::uint32_t> nearItems, farItems;
        for (std::uint32_t i : opaque_) {
            glm::vec3 c;
            float r;
            // The nearest edge decides: with a shadow distance of 80, an item at depth 90 with
            // radius 15 reaches in to 75 and still counts as near.
            itemSphere(items_[i], c, r);
            (glm::dot(c - camera.position, forward) - r > lighting_.shadowDistance ? farItems : nearItems).push_back(i);
        }
        buildOpaqueBatches(items_, nearItems, camera.position, forward, list_);
        // Marks where the shadowed batches end. Without shadows it stays 0, and the second opaque
        // call draws everything.
        shadowedBatches = list_.batches.size();
        buildOpaqueBatches(items_, farItems, camera.position, forward, list_);
    } else {
        buildOpaqueBatches(items_, opaque_, camera.position, forward, list_);
    }
    const std::size_t opaqueBatches = list_.batches.size();
    segmentEnds_.clear();
    for (const auto& seg : segments_) {
        if (!seg.empty()) buildTransparentBatches(items_, seg, camera.position, forward, list_);
        // Pushed for empty segments too, which repeat the previous end, so that position s here
        // always goes with segment s.
        segmentEnds_.push_back(list_.batches.size());
    }
    // Opaque and transparent matrices go up together, after the list is complete, so each batch's
    // first instance is an offset into this one upload.
    uploadInstances(instanceBuffer_, list_);

    bindScene();
    glViewport(vp.x, vp.y, vp.z, vp.w);
    // The viewport does not limit glClear but the scissor box does; without it a small camera's
    // clear would wipe what other cameras drew around it.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, vp.y, vp.z, vp.w);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (camera.clear) {
    case ClearMode::Sky:
        // Colour is left alone, since the sky pass later paints the pixels that no opaque surface
        // covers.
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case ClearMode::SolidColour:
        glClearColor(camera.clearColour.x, camera.clearColour.y, camera.clearColour.z, camera.clearColour.w);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case ClearMode::DepthOnly:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case ClearMode::Nothing:
        break;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    if (sampled) sampled->bindTexture(kShadowUnit);

    drawBatches(list_, 0, shadowedBatches, instanceBuffer_, clipFromWorld, shadowFromWorld, shadowTexel, camera, shadows);
    drawBatches(list_, shadowedBatches, opaqueBatches, instanceBuffer_, clipFromWorld, shadowFromWorld, shadowTexel,
                camera, false);
    checkGlErrors("opaque pass");

    // After the opaque pass, so the sky shades only the pixels nothing covers.
    if (camera.clear == ClearMode::Sky) drawSky(camera, view, proj);

    if (list_.batches.size() > opaqueBatches || !visibleParticles_.empty()) {
        const glm::mat4 worldFromView = glm::inverse(view);
        // The first two columns of the inverse view matrix are the camera's right and up axes in
        // world space, which the particle batch takes to lay out its quads.
        const glm::vec3 right = glm::normalize(glm::vec3(worldFromView[0]));
        const glm::vec3 up = glm::normalize(glm::vec3(worldFromView[1]));
        std::size_t from = opaqueBatches;
        for (std::size_t s = 0; s < segmentEnds_.size(); ++s) {
            // An empty segment ends where the last one did and is skipped, leaving only its
            // particle draw, if there is one.
            if (segmentEnds_[s] > from) {
                glEnable(GL_BLEND);
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                // Blended surfaces are still tested against the opaque depth but write none, so
                // one does not cut out another drawn after it. Writes come back on before the next
                // particle draw.
                glDepthMask(GL_FALSE);
                drawBatches(list_, from, segmentEnds_[s], instanceBuffer_, clipFromWorld, shadowFromWorld,
                            shadowTexel, camera, shadows);
                glDepthMask(GL_TRUE);
                glDisable(GL_BLEND);
                from = segmentEnds_[s];
            }
            if (s < visibleParticles_.size()) {
                const ParticleDraw& p = particles_[visibleParticles_[s]];
                particleBatch_->draw(p, clipFromWorld, right, up, *softDisc_);
                ++stats_.particleDrawCalls;
                stats_.particles += static_cast<int>(p.instances->size());
            }
        }
        checkGlErrors("transparent pass");
    }
    // Left on, the scissor box would clip the sprites and clears that follow to this camera's
    // rectangle.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
}

// Takes the list by value, so sorting does not reorder the caller's; cameras of equal depth keep
// their given order.
void Renderer::drawCameras(std::vector<CameraDesc> cameras) {
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const CameraDesc& a, const CameraDesc& b) { return a.depth < b.depth; });
    for (const CameraDesc& c : cameras) drawScene(c);
}

void Renderer::flush2D() {
    // The batch's counters carry on from one flush to the next, so the figures before are
    // subtracted to add just this flush's share.
    int calls = sprites_->drawCalls(), quads = sprites_->quads();
    sprites_->flush();
    stats_.spriteDrawCalls += sprites_->drawCalls() - calls;
    stats_.sprites += sprites_->quads() - quads;
}

std::optional<glm::vec2> Renderer::sunScreenPosition(const CameraDesc& camera) const {
    if (camera.orthographic) return std::nullopt;
    // The sun has no position, so a point in its direction stands in for it, halfway to the far
    // plane: 500 units out for a far clip of 1000.
    glm::vec3 far = camera.position + towardSun(lighting_) * std::max(camera.farClip * 0.5f, 1.0f);
    auto p = worldToScreen(camera, width_, height_, far);
    if (!p) return std::nullopt;
    return glm::vec2(p->x, p->y);
}

void Renderer::addLensFlare(const CameraDesc& camera, float strength) {
    if (strength <= 0) return;
    auto sun = sunScreenPosition(camera);
    if (!sun) return;
    LensFlareDesc f;
    f.sunScreen = *sun;
    // Full frame pixels, matching the size the sprite batch was begun with, even when the 3D view
    // is scaled down. The flare is merely queued here and appears at the next flush2D.
    f.screenSize = glm::vec2(width_, height_);
    f.strength = strength;
    f.tint = lighting_.sunColour;
    drawLensFlare(*sprites_, *softDisc_, *ring_, f);
}

void Renderer::endFrame() {
    // Resolved before the flush, so sprites still waiting are painted over the finished picture in
    // the window and not covered by the copy.
    resolveScene();
    flush2D();
    std::sort(visibleNow_.begin(), visibleNow_.end());
    // Sorting brings equal ids together for unique, and wasVisible's binary search relies on it:
    // 7, 3, 7 becomes 3, 7.
    visibleNow_.erase(std::unique(visibleNow_.begin(), visibleNow_.end()), visibleNow_.end());
    visibleLast_.swap(visibleNow_);
    visibleNow_.clear();
    lastStats_ = stats_;
    frameDone_ = true;
    checkGlErrors("end of frame");
}

// Draws one degenerate triangle with each common program and state, so the driver does its set-up
// now. It needs a prepared target and overwrites the shared shadow map, so it belongs after
// beginFrame and before any camera is drawn. Returns the milliseconds spent.
double Renderer::warmUp() {
    const auto start = std::chrono::steady_clock::now();
    if (!warmMesh_) {
        MeshData d;
        d.vertices = {{{0, 0, 0}, {0, 0, -1}, {0, 0}}, {{0, 1, 0}, {0, 0, -1}, {0, 1}}, {{1, 0, 0}, {0, 0, -1}, {1, 0}}};
        d.addTriangle(0, 1, 2);
        warmMesh_ = std::make_unique<Mesh>(d);
    }
    // A world matrix of zeros puts every corner on one point: the draws set up what the driver
    // needs and cover no pixel.
    const glm::mat4 nowhere(0.0f);
    // A single matrix is enough, as all the mesh draws below use one instance at offset 0 of this
    // buffer.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    streamBufferData(GL_ARRAY_BUFFER, sizeof(glm::mat4), &nowhere);

    ShadowMap& map = shadowMapForQuality();
    map.beginPass();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    shadowProgram_->use();
    shadowProgram_->set("u_clipFromWorld", glm::mat4(1.0f));
    warmMesh_->bindForInstances(instanceBuffer_, 0);
    warmMesh_->drawInstanced(1);
    glDisable(GL_POLYGON_OFFSET_FILL);

    // Back to the target the frames draw into, so the variants are exercised against its real
    // format and sample count.
    bindScene();
    const glm::ivec2 px = scenePixels();
    glViewport(0, 0, px.x, px.y);
    // The shadowed and textured variants sample from these units, so something valid is bound to
    // both before they draw.
    map.bindTexture(kShadowUnit);
    softDisc_->bind(kTextureUnit);
    // What scenes draw with, in the state each is drawn in: lit surfaces near (with the shadow
    // lookups) and far, faceted and smooth, and unlit ones (coins, signs) opaque; see-through
    // water and glass lit, blob shadows and glows unlit and textured, blended. Each build costs
    // tens of milliseconds, so the variants no scene of ours uses are left to their first draw.
    struct Variant {
        bool lit, textured, shadows, faceted, blended;
    };
    // The columns are lit, textured, shadows, faceted and blended. Fog is on for all of them, so
    // the unfogged programs are still built at first use.
    static constexpr Variant kVariants[] = {
        {true, false, true, true, false},  {true, false, false, true, false}, {true, false, true, false, false},
        {true, false, false, false, false}, {false, false, false, false, false}, {true, false, true, true, true},
        {true, false, true, false, true},  {false, true, false, false, true},
    };
    for (const Variant& v : kVariants) {
        if (v.blended) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        ShaderProgram& p = sceneProgram(v.lit, v.textured, v.shadows, true, v.faceted);
        p.use();
        p.set("u_clipFromWorld", glm::mat4(1.0f));
        warmMesh_->bindForInstances(instanceBuffer_, 0);
        warmMesh_->drawInstanced(1);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);

    // The particles, covering and adding light; both leave blending off and depth writes on.
    const std::vector<ParticleInstance> none = {ParticleInstance{{0, 0, 0}, 0.0f, {1, 1, 1, 1}, 0.0f}};
    ParticleDraw pd;
    pd.instances = &none;
    for (bool additive : {false, true}) {
        pd.additive = additive;
        particleBatch_->draw(pd, glm::mat4(1.0f), {1, 0, 0}, {0, 1, 0}, *softDisc_);
    }
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    checkGlErrors("warm-up");
    // Waits until the driver has finished, so the time returned covers its work and not just the
    // queuing of commands.
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

bool Renderer::wasVisible(std::uint64_t userId) const {
    // Id 0 stands for no id and is never collected. Other ids are answered from the last finished
    // frame, even while a new one is being drawn.
    if (userId == 0) return false;
    return std::binary_search(visibleLast_.begin(), visibleLast_.end(), userId);
}

}  // namespace cr
