/*
 * Draws one emitter's particles as a single instanced call, four strip vertices per particle. The
 * constructor ties the fields of ParticleInstance to shader inputs once, in a vertex array; each
 * draw then only refills the buffer and sets the uniforms. The vertex shader rotates each corner
 * and lays it along the camera's right and up axes, so no quads are built on the CPU.
 */
#include "engine/render/particle_batch.h"

#include "engine/render/gl.h"
#include "engine/render/gl_check.h"
#include "engine/render/shader.h"
#include "engine/render/stream_buffer.h"
#include "engine/render/texture.h"

#include <cstddef>

namespace cr {

namespace {

// The quad's corner comes from the vertex id (a four-vertex strip), so only the per-particle
// values travel to the GPU.
const char* const kParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in float a_size;
layout(location = 2) in vec4 a_colour;
layout(location = 3) in float a_rotation;
uniform mat4 u_clipFromWorld;
uniform vec3 u_right;
uniform vec3 u_up;
out vec2 v_uv;
out vec4 v_colour;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    // Pictures are uploaded bottom row first (as for meshes), so v grows upward too.
    v_uv = corner;
    v_colour = a_colour;
    vec2 c = (corner - 0.5) * a_size;
    float r = radians(a_rotation);
    float cs = cos(r), sn = sin(r);
    // Clockwise on screen: right is +x, up is +y.
    vec2 t = vec2(c.x * cs + c.y * sn, -c.x * sn + c.y * cs);
    vec3 world = a_position + u_right * t.x + u_up * t.y;
    gl_Position = u_clipFromWorld * vec4(world, 1.0);
}
)";

// The vertex colour scales the texel, alpha included, so a particle faded to almost nothing is
// discarded instead of being blended.
const char* const kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_colour;
uniform sampler2D u_texture;
out vec4 o_colour;
void main() {
    vec4 c = texture(u_texture, v_uv) * v_colour;
    if (c.a <= 0.002) discard;
    o_colour = c;
}
)";

}  // namespace

// The attribute locations, component counts and offsets here must match both the vertex shader's
// inputs and ParticleInstance. A field added to the struct needs a change in all three.
ParticleBatch::ParticleBatch() {
    program_ = std::make_unique<ShaderProgram>("particles", kParticleVertex, kParticleFragment);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
    struct Attr { GLuint loc; GLint n; std::size_t off; };
    const Attr attrs[] = {{0, 3, offsetof(ParticleInstance, position)},
                          {1, 1, offsetof(ParticleInstance, size)},
                          {2, 4, offsetof(ParticleInstance, colour)},
                          {3, 1, offsetof(ParticleInstance, rotation)}};
    for (const Attr& a : attrs) {
        glEnableVertexAttribArray(a.loc);
        glVertexAttribPointer(a.loc, a.n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(a.off));
        // Divisor 1 moves on once per instance, so the four corners of a quad read the same
        // particle.
        glVertexAttribDivisor(a.loc, 1);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Defined here because the header only forward-declares ShaderProgram, which unique_ptr needs
// complete to delete. The GL context must still be current.
ParticleBatch::~ParticleBatch() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
}

void ParticleBatch::draw(const ParticleDraw& d, const glm::mat4& clipFromWorld, const glm::vec3& right,
                         const glm::vec3& up, const Texture& fallback) {
    if (!d.instances || d.instances->empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Depth is tested but not written: solid things still hide particles, while overlapping
    // particles do not cut each other out.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Additive leaves the target's alpha as it was. The other mode builds up cover: alpha 0.5 over
    // 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
    if (d.additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_->use();
    program_->set("u_clipFromWorld", clipFromWorld);
    program_->set("u_right", right);
    program_->set("u_up", up);
    program_->set("u_texture", 0);
    (d.texture ? d.texture : &fallback)->bind(0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    streamBufferData(GL_ARRAY_BUFFER, d.instances->size() * sizeof(ParticleInstance), d.instances->data());
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(d.instances->size()));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    checkGlErrors("particles");
}

}  // namespace cr
