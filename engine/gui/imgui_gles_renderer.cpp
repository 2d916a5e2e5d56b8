/*
 * Turns ImGui's draw lists into GL calls. The constructor builds the shader, uploads the font
 * atlas and records the vertex layout. texture() hands pictures out as ids that are GL texture
 * names in disguise, and render() casts them back when it binds them, so an id is good only while
 * this object keeps its texture. After drawing, render() switches blending and scissoring off and
 * unbinds its vertex array and program; it does not restore the state it found.
 */
#include "engine/gui/imgui_gles_renderer.h"

#include "engine/assets/assets.h"
#include "engine/render/gl.h"
#include "engine/render/image.h"
#include "engine/render/shader.h"
#include "engine/render/stream_buffer.h"
#include "engine/render/texture.h"

#include <glm/gtc/matrix_transform.hpp>
#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstring>

namespace cr {

namespace {

// The #version line must come first in GLSL ES source, so it follows the opening bracket directly.
// Locations 0 to 2 must match the attribute pointers set in the constructor.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = uProjection * vec4(aPos, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() {
    fragColour = vColour * texture(uTexture, vUv);
}
)";

// Goes through uintptr_t so the integer widens to pointer size before the cast. render() undoes
// the same steps.
ImTextureID idOf(const Texture& t) { return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(t.id())); }

}  // namespace

ImGuiGlesRenderer::ImGuiGlesRenderer(GuiSystem& gui) {
    // A failed build throws here, before the ImGui context is switched and before raw GL names
    // exist, which matters because the destructor does not run after a throwing constructor.
    program_ = std::make_unique<ShaderProgram>("imgui", kVertex, kFragment);
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(gui.context());
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // The atlas keeps ownership of this buffer, so it is copied and not freed here.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    Image img(w, h);
    std::memcpy(img.pixels.data(), pixels, static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    TextureOptions o;
    o.mipmaps = false;
    fontAtlas_ = std::make_unique<Texture>(img, o);
    // Text draw commands bring this id back to render(), so fontAtlas_ must live as long as the
    // fonts are drawn.
    io.Fonts->SetTexID(idOf(*fontAtlas_));
    io.BackendRendererName = "critter-rally-gles3";
    ImGui::SetCurrentContext(previous);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // The vertex array records the index buffer binding and, at each pointer call, the current
    // array buffer, so all three are bound before the pointers are set.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    // GL_TRUE normalises the colour bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);
}

ImGuiGlesRenderer::~ImGuiGlesRenderer() {
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

ImTextureID ImGuiGlesRenderer::texture(const std::string& assetPath) {
    // A failed load is cached as an empty pointer, which gives a null id without trying the file
    // again.
    if (auto it = pictures_.find(assetPath); it != pictures_.end()) return it->second ? idOf(*it->second) : nullptr;
    std::unique_ptr<Texture> tex;
    const auto file = Assets::instance().resolve(assetPath);
    if (!file.empty()) {
        TextureOptions o;
        o.mipmaps = false;
        tex = Texture::fromFile(file.string(), o);
    }
    // A missing picture is reported once, not on every GUI pass.
    if (!tex) spdlog::error("GUI texture \"{}\" cannot be loaded", assetPath);
    // Taken before the move below, which leaves tex empty.
    ImTextureID id = tex ? idOf(*tex) : nullptr;
    pictures_[assetPath] = std::move(tex);
    return id;
}

void ImGuiGlesRenderer::render(ImDrawData& data) {
    drawCalls_ = 0;
    const int fbW = static_cast<int>(data.DisplaySize.x * data.FramebufferScale.x);
    const int fbH = static_cast<int>(data.DisplaySize.y * data.FramebufferScale.y);
    if (fbW <= 0 || fbH <= 0 || data.CmdListsCount == 0) return;

    glViewport(0, 0, fbW, fbH);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);

    const ImVec2 off = data.DisplayPos;
    // Bottom and top are swapped because ImGui's y grows downwards: off.y lands on clip y = 1.
    const glm::mat4 proj = glm::ortho(off.x, off.x + data.DisplaySize.x, off.y + data.DisplaySize.y, off.y);
    program_->use();
    program_->set("uProjection", proj);
    program_->set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);

    const ImVec2 scale = data.FramebufferScale;
    for (int l = 0; l < data.CmdListsCount; ++l) {
        const ImDrawList* list = data.CmdLists[l];
        streamBufferData(GL_ARRAY_BUFFER, static_cast<std::size_t>(list->VtxBuffer.Size) * sizeof(ImDrawVert),
                         list->VtxBuffer.Data);
        streamBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<std::size_t>(list->IdxBuffer.Size) * sizeof(ImDrawIdx),
                         list->IdxBuffer.Data);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                // The reset marker is a sentinel value and not a real function, so it must not be
                // called.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
                continue;
            }
            // From display units to pixels. At origin 0 and scale 2, a clip from (10, 20) to (110,
            // 70) becomes (20, 40) to (220, 140); in a framebuffer 600 high the scissor box then
            // starts at row 460 and is 100 rows tall.
            const float x0 = (cmd.ClipRect.x - off.x) * scale.x, y0 = (cmd.ClipRect.y - off.y) * scale.y;
            const float x1 = (cmd.ClipRect.z - off.x) * scale.x, y1 = (cmd.ClipRect.w - off.y) * scale.y;
            // glScissor raises an error on a negative size, so inverted rectangles must stop here.
            if (x1 <= x0 || y1 <= y0 || cmd.ElemCount == 0) continue;
            // GL's scissor counts rows from the bottom.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(static_cast<float>(fbH) - y1), static_cast<GLsizei>(x1 - x0),
                      static_cast<GLsizei>(y1 - y0));
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(cmd.TextureId)));
            // IdxOffset counts indices while GL wants bytes: offset 300 with 16-bit indices is
            // byte 600.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(cmd.IdxOffset) * sizeof(ImDrawIdx)));
            ++drawCalls_;
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace cr
