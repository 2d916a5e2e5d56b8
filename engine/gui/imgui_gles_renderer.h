#pragma once
// Draws ImGui's draw data on OpenGL ES 3.0 (the renderer inside the ImGui package is built for
// desktop GL and raises GL errors on a GLES context). Also supplies the GUI's textures: the font
// atlas, and pictures by asset path. Needs a current GL context for its whole life.
#include "engine/gui/gui_system.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace cr {

class ShaderProgram;
class Texture;

class ImGuiGlesRenderer final : public GuiRenderer, public GuiTextureSource {
public:
    /// Uploads `gui`'s font atlas. Throws RenderError when the shader does not build.
    explicit ImGuiGlesRenderer(GuiSystem& gui);
    ~ImGuiGlesRenderer() override;

    void render(ImDrawData& data) override;
    GuiTextureSource& textures() override { return *this; }
    ImTextureID texture(const std::string& assetPath) override;

    /// Draw calls issued by the last render.
    int drawCalls() const { return drawCalls_; }

private:
    std::unique_ptr<ShaderProgram> program_;
    std::unique_ptr<Texture> fontAtlas_;
    std::unordered_map<std::string, std::unique_ptr<Texture>> pictures_;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    int drawCalls_ = 0;
};

}  // namespace cr
