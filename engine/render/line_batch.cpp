/*
 * Streams coloured world-space vertices into one buffer and draws them as GL lines over an
 * existing picture. The constructor builds the program and records the vertex layout once; each
 * draw sets the target and blend state, replaces the buffer's contents and issues a single call.
 */
#include "engine/render/line_batch.h"

#include "engine/render/gl.h"
#include "engine/render/gl_check.h"
#include "engine/render/shader.h"
#include "engine/render/stream_buffer.h"

#include <cstddef>

namespace cr {

namespace {

const char* const kLineVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_colour;
uniform mat4 u_clipFromWorld;
out vec4 v_colour;
void main() {
    v_colour = a_colour;
    gl_Position = u_clipFromWorld * vec4(a_position, 1.0);
}
)";

const char* const kLineFragment = R"(#version 300 es
precision mediump float;
in vec4 v_colour;
out vec4 o_colour;
void main() { o_colour = v_colour; }
)";

}  // namespace

LineBatch::LineBatch() {
    program_ = std::make_unique<ShaderProgram>("lines", kLineVertex, kLineFragment);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(LineVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(LineVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(LineVertex, colour)));
    // The vertex array has already recorded which buffer its attributes read, so clearing the
    // array buffer binding afterwards does not disturb it.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

LineBatch::~LineBatch() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
}

void LineBatch::draw(const std::vector<LineVertex>& vertices, const glm::mat4& clipFromWorld,
                     const glm::ivec4& viewport, unsigned framebuffer) {
    // Clearing the lowest bit rounds down to an even count: 7 vertices become 6, which is 3
    // segments.
    const std::size_t count = vertices.size() & ~static_cast<std::size_t>(1);
    // Set before the early return, so an empty draw reports 0 rather than the count of the one
    // before.
    segments_ = static_cast<int>(count / 2);
    if (count == 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, viewport.y, viewport.z, viewport.w);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor of one so that an opaque target stays opaque: a line of
    // alpha 0.5 over alpha 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_->use();
    program_->set("u_clipFromWorld", clipFromWorld);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    streamBufferData(GL_ARRAY_BUFFER, count * sizeof(LineVertex), vertices.data());
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(count));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Blending and scissoring go off and depth testing comes back on, but face culling stays off
    // and the framebuffer and viewport stay as set here, so later passes must set those
    // themselves.
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    checkGlErrors("debug lines");
}

}  // namespace cr
