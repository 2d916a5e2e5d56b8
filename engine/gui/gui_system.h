#pragma once
// The immediate-mode GUI in the frame, over Dear ImGui. beginGui starts an ImGui frame sized to the
// window and fed from the input state (pointer, keys, typed text), and opens the full-window layer
// that Gui draws into; behaviours' onGuiPass run; endGui draws the inspector (F1) on top and ends
// the frame. Headless, the draw data is made and left undrawn; with a renderer it is drawn.
#include "engine/core/system.h"
#include "engine/gui/gui_style.h"
#include "engine/gui/gui_textures.h"
#include "engine/gui/inspector.h"
#include "engine/ui/rect.h"

#include <imgui.h>

#include <string>
#include <string_view>
#include <vector>

namespace cr {

/// What one GUI pass asked for, in order (tests, the headless report, tools).
struct GuiRecord {
    enum class Kind { Label, Texture, RepeatButton } kind = Kind::Label;
    Rect rect;
    /// The label or button text, or the picture's asset path.
    std::string text;
    /// Repeat buttons: held this pass. Pictures: found and drawn.
    bool result = false;
};

/// Draws ImGui draw data (the GLES3 renderer of the GUI).
class GuiRenderer {
public:
    virtual ~GuiRenderer() = default;
    /// Called at the end of every GUI frame with a current GL context.
    virtual void render(ImDrawData& data) = 0;
    /// The texture source that goes with this renderer.
    virtual GuiTextureSource& textures() = 0;
};

class GuiSystem final : public System {
public:
    GuiSystem();
    ~GuiSystem() override;
    GuiSystem(const GuiSystem&) = delete;
    GuiSystem& operator=(const GuiSystem&) = delete;

    /// Window size in pixels (1280×720 until told otherwise; the window layer sets it every frame).
    void setScreenSize(int width, int height);
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    /// Draws each frame's GUI; none leaves the draw data undrawn (headless).
    void setRenderer(GuiRenderer* r) { renderer_ = r; }
    /// Typed text for the inspector's fields (the window layer passes SDL's text input here).
    void addTextInput(std::string_view utf8) { typed_ += utf8; }

    void beginGui(World& world) override;
    void endGui(World& world) override;

    Inspector& inspector() { return inspector_; }
    /// The last finished frame's draw data; nullptr before the first.
    ImDrawData* drawData() const { return drawData_; }
    const std::vector<GuiRecord>& records() const { return records_; }
    ImGuiContext* context() const { return ctx_; }

private:
    friend class Gui;
    void label(const Rect& r, std::string_view text, const GuiStyle& style);
    void texture(const Rect& r, const std::string& path);
    bool repeatButton(const Rect& r, std::string_view text, const std::string* picture);
    GuiTextureSource& textures();
    void feedInput(World& world);

    ImGuiContext* ctx_ = nullptr;
    ImFont* uiFont_ = nullptr;
    ImFont* regular_ = nullptr;
    ImFont* bold_ = nullptr;
    ImDrawList* layer_ = nullptr;
    ImDrawData* drawData_ = nullptr;
    bool frameOpen_ = false;
    int width_ = 1280, height_ = 720;
    int buttonIndex_ = 0;
    std::string typed_;
    GuiRenderer* renderer_ = nullptr;
    HeadlessTextures headlessTextures_;
    std::vector<GuiRecord> records_;
    Inspector inspector_;
};

}  // namespace cr
