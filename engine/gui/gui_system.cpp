/*
 * Runs the immediate-mode GUI as one ImGui frame inside a context of its own. beginGui feeds
 * input, opens a full-window layer and points Gui::current_ at this system; the static Gui calls
 * go through that pointer into the layer's draw list, and endGui clears it, lets the inspector
 * draw and renders. frameOpen_ links the two ends: endGui does nothing unless beginGui really
 * started a frame. Labels, pictures and buttons also leave an entry in records_, which beginGui
 * empties, so the list describes the latest pass only.
 */
#include "engine/gui/gui_system.h"

#include "engine/core/world.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_text.h"
#include "engine/input/input.h"

#include <imgui_internal.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>

namespace cr {

namespace {

// Keys the inspector's text fields and tree use, by the input state's names.
const char* const kKeyNames[] = {"tab", "left", "right", "up", "down", "page up", "page down", "home", "end", "insert",
                                 "delete", "backspace", "space", "return", "escape", "keypad enter", "a", "c", "v", "x", "y", "z"};
const ImGuiKey kKeys[] = {ImGuiKey_Tab, ImGuiKey_LeftArrow, ImGuiKey_RightArrow, ImGuiKey_UpArrow, ImGuiKey_DownArrow,
                          ImGuiKey_PageUp, ImGuiKey_PageDown, ImGuiKey_Home, ImGuiKey_End, ImGuiKey_Insert, ImGuiKey_Delete,
                          ImGuiKey_Backspace, ImGuiKey_Space, ImGuiKey_Enter, ImGuiKey_Escape, ImGuiKey_KeyPadEnter,
                          ImGuiKey_A, ImGuiKey_C, ImGuiKey_V, ImGuiKey_X, ImGuiKey_Y, ImGuiKey_Z};
// The tables are read in parallel by index, and this check catches a difference in length but not
// in order. Add a key at the same position in both.
static_assert(std::size(kKeyNames) == std::size(kKeys));

ImFont* addFont(ImGuiIO& io, const char* file, float size) {
    const std::string path = std::string(CR_GUI_FONT_DIR) + "/" + file;
    std::error_code ec;
    // Tested first because AddFontFromFileTTF asserts on a file it cannot open; the error_code
    // overload makes a failed lookup count as missing instead of throwing.
    if (std::filesystem::is_regular_file(path, ec)) {
        if (ImFont* f = io.Fonts->AddFontFromFileTTF(path.c_str(), size)) return f;
    }
    spdlog::warn("GUI font '{}' not found; using ImGui's own", path);
    ImFontConfig cfg;
    cfg.SizePixels = size;
    return io.Fonts->AddFontDefault(&cfg);
}

}  // namespace

GuiSystem* Gui::current_ = nullptr;
GuiSystem* Gui::last_ = nullptr;

GuiSystem::GuiSystem() {
    // The caller's ImGui context is remembered and put back at the end, so making a GuiSystem does
    // not disturb another one; with no earlier context, the new one stays current.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ctx_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(ctx_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = ImVec2(static_cast<float>(width_), static_cast<float>(height_));
    // KeyMap tells ImGui which KeysDown slot holds a key. The table index serves as the slot, so
    // Tab reads slot 0 and the left arrow slot 1, the same slots feedInput fills.
    for (std::size_t i = 0; i < std::size(kKeys); ++i) io.KeyMap[kKeys[i]] = static_cast<int>(i);
    uiFont_ = addFont(io, "DejaVuSans.ttf", 15);
    // Label fonts are baked once at 32 pixels and scaled when drawn, so a style with fontSize 16
    // shows these glyphs at half size.
    regular_ = addFont(io, "DejaVuSans.ttf", 32);
    bold_ = addFont(io, "DejaVuSans-Bold.ttf", 32);
    io.FontDefault = uiFont_;
    // The glyphs are laid out here, so text measures the same with or without a renderer; only a
    // renderer asks for the colour texture. The font files' bytes are not needed after the build.
    io.Fonts->Build();
    io.Fonts->ClearInputData();
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 8;
    ImGui::SetCurrentContext(previous ? previous : ctx_);
}

GuiSystem::~GuiSystem() {
    // The static pointers are cleared only if they still name this system, since another GuiSystem
    // may have taken them over.
    if (Gui::current_ == this) Gui::current_ = nullptr;
    if (Gui::last_ == this) Gui::last_ = nullptr;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::DestroyContext(ctx_);
    // If ctx_ itself was current it has just been destroyed, and restoring it would leave ImGui
    // with a dangling context.
    if (previous != ctx_) ImGui::SetCurrentContext(previous);
}

void GuiSystem::setScreenSize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
}

GuiTextureSource& GuiSystem::textures() { return renderer_ ? renderer_->textures() : headlessTextures_; }

void GuiSystem::feedInput(World& world) {
    ImGuiIO& io = ImGui::GetIO();
    const Input& in = world.input();
    // ImGui gets at least 1 by 1 pixel, while screenWidth and screenHeight still report 0 for an
    // empty window.
    io.DisplaySize = ImVec2(static_cast<float>(std::max(width_, 1)), static_cast<float>(std::max(height_, 1)));
    const float dt = world.time().unscaledDeltaTime;
    // ImGui requires a positive time step between frames, so a zero step becomes 1/60 second.
    io.DeltaTime = dt > 0 ? dt : 1.0f / 60.0f;
    io.MousePos = ImVec2(in.pointerPosition().x, in.pointerPosition().y);
    io.MouseDown[0] = in.pointerHeld();
    for (std::size_t i = 0; i < std::size(kKeyNames); ++i) io.KeysDown[i] = in.getKey(kKeyNames[i]);
    io.KeyCtrl = in.getKey("left ctrl") || in.getKey("right ctrl");
    io.KeyShift = in.getKey("left shift") || in.getKey("right shift");
    io.KeyAlt = in.getKey("left alt") || in.getKey("right alt");
    if (!typed_.empty()) io.AddInputCharactersUTF8(typed_.c_str());
    typed_.clear();
}

void GuiSystem::beginGui(World& world) {
    ImGui::SetCurrentContext(ctx_);
    if (frameOpen_) {
        // The last frame was cut short by an error escaping the frame: close what it left open.
        ImGui::ErrorCheckEndFrameRecover(nullptr);
        ImGui::EndFrame();
        frameOpen_ = false;
    }
    // Read before the early return below, so F1 can open the inspector even in a world where no
    // behaviour uses the GUI pass.
    if (world.input().getKeyDown("f1")) inspector_.toggle();
    // Nothing would draw: no behaviour of the world uses the GUI pass and the inspector is shut.
    // Most scenes draw their screens with canvases, so this skips a whole GUI frame in each frame.
    if (!inspector_.visible() && !world.passWouldCall(World::Pass::GuiPass)) {
        records_.clear();
        // Text typed while no GUI frame runs is dropped; otherwise it would all land in a field
        // once the inspector opens.
        typed_.clear();
        // Keeps drawData() from handing out an older frame's picture. frameOpen_ is false here, so
        // endGui returns at once.
        drawData_ = nullptr;
        return;
    }
    feedInput(world);
    ImGui::NewFrame();
    frameOpen_ = true;
    records_.clear();
    buttonIndex_ = 0;

    // The game's layer: the whole window, no background, below every other ImGui window.
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    // Begin reads padding and border as it opens the window, so they are pushed before it and
    // popped right after, leaving the inspector's windows with their normal style.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::Begin("##game-gui", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav |
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollWithMouse);
    ImGui::PopStyleVar(2);
    layer_ = ImGui::GetWindowDrawList();
    Gui::current_ = this;
    Gui::last_ = this;
}

void GuiSystem::endGui(World& world) {
    if (!frameOpen_) return;
    ImGui::SetCurrentContext(ctx_);
    // Cleared before the inspector draws, so Gui calls are ignored from here on; last_ stays set
    // to answer screen size queries.
    Gui::current_ = nullptr;
    ImGui::End();
    layer_ = nullptr;
    if (inspector_.visible()) inspector_.draw(world);
    ImGui::Render();
    frameOpen_ = false;
    // The draw data belongs to the ImGui context and is valid only until its next NewFrame.
    drawData_ = ImGui::GetDrawData();
    if (renderer_ && drawData_) renderer_->render(*drawData_);
}

void GuiSystem::label(const Rect& r, std::string_view text, const GuiStyle& style) {
    records_.push_back({GuiRecord::Kind::Label, r, std::string(text), true});
    drawGuiLabel(*layer_, style.bold ? *bold_ : *regular_, r, text, style);
}

void GuiSystem::texture(const Rect& r, const std::string& path) {
    // A null id means the picture could not be had: the record then carries false and nothing is
    // drawn.
    ImTextureID id = textures().texture(path);
    records_.push_back({GuiRecord::Kind::Texture, r, path, id != nullptr});
    if (id) layer_->AddImage(id, ImVec2(r.x, r.y), ImVec2(r.xMax(), r.yMax()));
}

bool GuiSystem::repeatButton(const Rect& r, std::string_view text, const std::string* picture) {
    bool held = false;
    // InvisibleButton asserts on a zero size, so an empty rectangle skips it and reports not held.
    if (r.width > 0 && r.height > 0) {
        // The id is the button's place in the pass: the third is 2. ImGui tracks the press by this
        // id, so buttons should be called in the same order from pass to pass while one is held.
        ImGui::PushID(buttonIndex_++);
        ImGui::SetCursorScreenPos(ImVec2(r.x, r.y));
        ImGui::InvisibleButton("##repeat", ImVec2(r.width, r.height));
        // An item stays active from press to release even when the pointer leaves it, so hovering
        // is required too: sliding off gives false, sliding back gives true again.
        held = ImGui::IsItemActive() && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
        ImGui::PopID();
    }
    const ImVec2 a(r.x, r.y), b(r.xMax(), r.yMax());
    if (picture) {
        ImTextureID id = textures().texture(*picture);
        // White leaves the picture's colours unchanged; 180 of 255 darkens it to about 71% while
        // held. A missing picture draws nothing, but the button still responds.
        if (id) layer_->AddImage(id, a, b, ImVec2(0, 0), ImVec2(1, 1), held ? IM_COL32(180, 180, 180, 255) : IM_COL32_WHITE);
    } else {
        // The panel look of the game's screens: rounded, translucent dark, lighter while held.
        const float radius = std::min(r.width, r.height) * 0.2f;
        layer_->AddRectFilled(a, b, held ? IM_COL32(58, 74, 94, 230) : IM_COL32(30, 42, 56, 217), radius);
        GuiStyle s;
        s.align = ui::HorizontalAlign::Centre;
        s.verticalAlign = ui::VerticalAlign::Middle;
        // A button 40 high gets 18 pixel text; one 20 high would get 9 and is raised to 10, and
        // one 100 high is held at 28.
        s.fontSize = std::clamp(r.height * 0.45f, 10.0f, 28.0f);
        drawGuiLabel(*layer_, *regular_, r, text, s);
    }
    records_.push_back({GuiRecord::Kind::RepeatButton, r, picture ? *picture : std::string(text), held});
    return held;
}

// --- the static face ---------------------------------------------------------------------------

void Gui::label(const Rect& r, std::string_view text, const GuiStyle& style) {
    if (current_) current_->label(r, text, style);
}

void Gui::texture(const Rect& r, const std::string& texturePath) {
    if (current_) current_->texture(r, texturePath);
}

bool Gui::repeatButton(const Rect& r, std::string_view text) { return current_ && current_->repeatButton(r, text, nullptr); }

bool Gui::repeatImageButton(const Rect& r, const std::string& texturePath) {
    // The non-null picture pointer is what selects the picture face, so the text can stay empty.
    return current_ && current_->repeatButton(r, {}, &texturePath);
}

int Gui::screenWidth() {
    GuiSystem* s = current_ ? current_ : last_;
    return s ? s->screenWidth() : 0;
}

int Gui::screenHeight() {
    GuiSystem* s = current_ ? current_ : last_;
    return s ? s->screenHeight() : 0;
}

bool Gui::inPass() { return current_ != nullptr; }

}  // namespace cr
