/*
 * Collects 2D quads on the CPU and draws them together in flush(). draw(), rect() and glyphs() all
 * end in addQuad(), which appends four vertices and either extends the last command or starts a
 * new one when texture, blend or clip changes. flush() uploads the vertices once, issues one draw
 * per command and empties both lists. A frame therefore runs begin(), any drawing and clip
 * changes, then flush(); the clip outlasts a flush and is reset by begin().
 */
#include "engine/render/sprite_batch.h"

#include "engine/render/gl.h"
#include "engine/render/gl_check.h"
#include "engine/render/procedural_textures.h"
#include "engine/render/shader.h"
#include "engine/render/shader_sources.h"
#include "engine/render/stream_buffer.h"
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace cr {

SpriteBatch::SpriteBatch() {
    program_ = std::make_unique<ShaderProgram>("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment);
    TextureOptions plain;
    plain.mipmaps = false;
    // Quads without a texture sample this white one, so their own colour comes through and one
    // shader serves both kinds.
    white_ = std::make_unique<Texture>(makeSolid(255, 255, 255, 255), plain);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(SpriteVertex));
    struct Attr { GLuint loc; GLint n; std::size_t off; };
    // Each row is shader location, float count and byte offset. The locations must match the
    // sprite vertex shader's inputs, and a new SpriteVertex field that the shader reads needs its
    // own row.
    const Attr attrs[] = {{0, 2, offsetof(SpriteVertex, pos)},   {1, 2, offsetof(SpriteVertex, uv)},
                          {2, 4, offsetof(SpriteVertex, colour)}, {3, 2, offsetof(SpriteVertex, local)},
                          {4, 4, offsetof(SpriteVertex, shape)}, {5, 4, offsetof(SpriteVertex, fill)},
                          {6, 4, offsetof(SpriteVertex, colour2)}};
    for (const Attr& a : attrs) {
        glEnableVertexAttribArray(a.loc);
        glVertexAttribPointer(a.loc, a.n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(a.off));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

SpriteBatch::~SpriteBatch() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
}

void SpriteBatch::begin(int width, int height) {
    // Sizes of zero or less become 1 because flush() divides by them.
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
    vertices_.clear();
    commands_.clear();
    clip_.reset();
    drawCalls_ = quadsDrawn_ = 0;
}

void SpriteBatch::setClip(const std::optional<glm::vec4>& rect) { clip_ = rect; }

void SpriteBatch::addQuad(const SpriteVertex (&v)[4], const Texture* texture, BlendMode blend) {
    // Commands hold the raw pointer until flush(), so the texture must live that long.
    if (!texture) texture = white_.get();
    auto quad = static_cast<std::uint32_t>(vertices_.size() / 4);
    // Two absent clips match, as do two equal rectangles; the optional is dereferenced after both
    // are known to hold one.
    bool sameClip = !commands_.empty() && commands_.back().clip.has_value() == clip_.has_value() &&
                    (!clip_ || *commands_.back().clip == *clip_);
    // Just the last command can grow: joining an earlier one with the same state would change the
    // drawing order.
    if (commands_.empty() || commands_.back().texture != texture || commands_.back().blend != blend || !sameClip)
        commands_.push_back({texture, blend, clip_, quad, 0});
    commands_.back().quadCount++;
    vertices_.insert(vertices_.end(), std::begin(v), std::end(v));
}

void SpriteBatch::draw(const SpriteDesc& s) {
    if (s.size.x == 0 || s.size.y == 0 || s.colour.w <= 0) return;
    if (s.fill.method != FillMethod::None && s.fill.amount <= 0) return;
    const float rad = glm::radians(s.rotation);
    const float cs = std::cos(rad), sn = std::sin(rad);
    const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // A radius beyond half the shorter side is cut, so 30 on a 100 x 40 quad becomes 20.
    const float radius = std::min(std::max(s.cornerRadius, 0.0f), 0.5f * std::min(std::abs(s.size.x), std::abs(s.size.y)));
    // Holds half the size and the radius; the last value is 0 here and 1 in glyphs(), which tells
    // the two kinds apart in the vertex data.
    const glm::vec4 shape(std::abs(s.size.x) * 0.5f, std::abs(s.size.y) * 0.5f, radius, 0.0f);
    const glm::vec4 fill(static_cast<float>(s.fill.method), s.fill.amount, static_cast<float>(s.fill.origin),
                         s.fill.clockwise ? 1.0f : 0.0f);
    SpriteVertex v[4];
    for (int i = 0; i < 4; ++i) {
        glm::vec2 local = corners[i];
        // The offset from the pivot is scaled to pixels before turning, so a long sprite is not
        // skewed. For a 100 x 50 sprite with a centred pivot, the top-left corner is (-50, -25),
        // and 90 degrees takes it to (25, -50).
        glm::vec2 d = (local - s.pivot) * s.size;
        // y grows downward on screen, so this standard rotation turns clockwise as seen.
        glm::vec2 r(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
        v[i].pos = s.position + r;
        v[i].uv = {local.x < 0.5f ? s.uv.x : s.uv.z, local.y < 0.5f ? s.uv.y : s.uv.w};
        v[i].colour = s.colour;
        v[i].local = local;
        v[i].shape = shape;
        v[i].fill = fill;
        v[i].colour2 = glm::vec4(0);
    }
    addQuad(v, s.texture, s.blend);
}

void SpriteBatch::rect(const glm::vec4& r, const glm::vec4& colour, float cornerRadius) {
    SpriteDesc s;
    s.position = {r.x, r.y};
    s.size = {r.z, r.w};
    s.colour = colour;
    s.cornerRadius = cornerRadius;
    draw(s);
}

void SpriteBatch::glyphs(const std::vector<GlyphQuad>& quads, const Texture& atlas, const glm::vec4& colour,
                         const glm::vec4& outlineColour, float outlineWidth, float softness) {
    // Fully transparent glyphs can still have a visible outline, so the call is skipped when
    // neither would show.
    if (colour.w <= 0 && (outlineWidth <= 0 || outlineColour.w <= 0)) return;
    // Glyphs carry outline width and softness in the fill slot and the outline colour in colour2,
    // so text and sprites share one vertex layout.
    const glm::vec4 fill(std::clamp(outlineWidth, 0.0f, 0.49f), std::max(softness, 0.0f), 0, 0);
    for (const GlyphQuad& q : quads) {
        glm::vec2 size = q.max - q.min;
        const glm::vec4 shape(size.x * 0.5f, size.y * 0.5f, 0.0f, 1.0f);
        SpriteVertex v[4];
        const glm::vec2 pos[4] = {q.min, {q.max.x, q.min.y}, q.max, {q.min.x, q.max.y}};
        const glm::vec2 uv[4] = {q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}};
        const glm::vec2 local[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i) v[i] = {pos[i], uv[i], colour, local[i], shape, fill, outlineColour};
        addQuad(v, &atlas, BlendMode::Alpha);
    }
}

void SpriteBatch::flush() {
    if (commands_.empty()) return;
    const std::size_t quads = vertices_.size() / 4;
    glBindVertexArray(vao_);
    if (quads > iboQuads_) {
        // The index pattern is the same for every quad, so the buffer is rebuilt just when it is
        // too short, and at least doubled to make that rare: 100 quads first give room for 100,
        // then 101 give room for 264.
        std::size_t want = std::max<std::size_t>(quads, iboQuads_ * 2 + 64);
        std::vector<std::uint32_t> idx;
        idx.reserve(want * 6);
        for (std::uint32_t q = 0; q < want; ++q) {
            std::uint32_t b = q * 4;
            // Corners run clockwise on screen; 2D draws without face culling anyway.
            idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
        iboQuads_ = want;
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    streamBufferData(GL_ARRAY_BUFFER, vertices_.size() * sizeof(SpriteVertex), vertices_.data());

    // Positions stay in frame pixels; the viewport maps them onto the target's own pixels.
    const glm::ivec2 pixels = targetPixels_.x > 0 ? targetPixels_ : glm::ivec2(width_, height_);
    const glm::vec2 toTarget = glm::vec2(pixels) / glm::vec2(width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
    glViewport(0, 0, pixels.x, pixels.y);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    program_->use();
    program_->set("u_screen", glm::vec2(width_, height_));
    program_->set("u_texture", 0);
    for (const Command& c : commands_) {
        // Both modes weight the source colour by its alpha. Additive leaves the target's alpha as
        // it was, while Alpha builds up coverage in it.
        if (c.blend == BlendMode::Additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        if (c.clip) {
            glEnable(GL_SCISSOR_TEST);
            // GL's scissor counts from the bottom.
            int x = static_cast<int>(std::floor(c.clip->x * toTarget.x));
            // Edges round outward, so a scaled clip does not lose partly covered pixels. With a
            // scale of 0.5 and a target 100 high, clip (10, 20, 31, 30) gives x 5, w 16, top 10, h
            // 15 and a scissor y of 75.
            int w = static_cast<int>(std::ceil((c.clip->x + c.clip->z) * toTarget.x)) - x;
            int top = static_cast<int>(std::floor(c.clip->y * toTarget.y));
            int h = static_cast<int>(std::ceil((c.clip->y + c.clip->w) * toTarget.y)) - top;
            glScissor(x, pixels.y - (top + h), std::max(w, 0), std::max(h, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        c.texture->bind(0);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::size_t>(c.firstQuad) * 6 * 4));
        ++drawCalls_;
        quadsDrawn_ += static_cast<int>(c.quadCount);
    }
    // Scissor and blending are left off and depth writes on; depth testing, culling and the bound
    // framebuffer stay as set above, so a later 3D pass must set its own.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    vertices_.clear();
    commands_.clear();
    checkGlErrors("2D pass");
}

}  // namespace cr
