#pragma once
// Where the GUI gets a texture for a picture's asset path. The GL renderer of the GUI supplies real
// textures; without one (headless runs) each picture gets a stand-in id, so the draw data still
// shows what was drawn where.
#include <imgui.h>

#include <string>
#include <unordered_map>

namespace cr {

class GuiTextureSource {
public:
    virtual ~GuiTextureSource() = default;
    /// The texture for an asset path, or nullptr when the picture cannot be had (missing file).
    virtual ImTextureID texture(const std::string& assetPath) = 0;
};

/// Stand-in ids for pictures that exist in the assets, no GPU involved.
class HeadlessTextures final : public GuiTextureSource {
public:
    ImTextureID texture(const std::string& assetPath) override;

private:
    std::unordered_map<std::string, ImTextureID> ids_;
    std::uintptr_t next_ = 1;
};

}  // namespace cr
