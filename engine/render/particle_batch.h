#pragma once
// Billboarded particles on the GPU: each particle is one camera-facing quad, and each emitter's
// particles go to the GPU as one instanced draw. The renderer draws them among its transparent
// items, by sort order and then back to front, with depth testing and without depth writes.
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace cr {

class ShaderProgram;
class Texture;

/// One particle as drawn.
struct ParticleInstance {
    /// Centre, world units.
    glm::vec3 position{0};
    /// Width and height of the quad, world units.
    float size = 1;
    /// RGBA 0..1; multiplies the texture.
    glm::vec4 colour{1};
    /// Degrees, clockwise as seen by the camera.
    float rotation = 0;
};

/// One emitter's particles for this frame. Plain values filled in by the scene's components.
struct ParticleDraw {
    /// Not owned; must outlive the frame. Null draws soft round dots.
    const Texture* texture = nullptr;
    /// Not owned; must outlive the frame.
    const std::vector<ParticleInstance>* instances = nullptr;
    /// Adds light (sparks, flashes) instead of covering what is behind (dust, smoke).
    bool additive = false;
    /// 0..31, tested against each camera's culling mask.
    int layer = 0;
    /// Transparent things draw in increasing sort order, then back to front.
    int sortOrder = 0;
    /// World sphere around every particle (centre and radius, world units): culling and sorting.
    glm::vec3 centre{0};
    float radius = 0;
};

class ParticleBatch {
public:
    /// Needs a current GL context.
    ParticleBatch();
    ~ParticleBatch();
    ParticleBatch(const ParticleBatch&) = delete;
    ParticleBatch& operator=(const ParticleBatch&) = delete;

    /// Draws `draw` into the bound framebuffer and viewport as a camera with `clipFromWorld` sees
    /// it; `cameraRight` and `cameraUp` (world, unit) are the axes the quads lie along.
    /// `fallback` is the texture for a draw without one. Leaves blending off and depth writes on.
    void draw(const ParticleDraw& draw, const glm::mat4& clipFromWorld, const glm::vec3& cameraRight,
              const glm::vec3& cameraUp, const Texture& fallback);

private:
    std::unique_ptr<ShaderProgram> program_;
    unsigned vao_ = 0, vbo_ = 0;
};

}  // namespace cr
