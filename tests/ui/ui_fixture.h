#pragma once
// Building canvases in code for the UI tests, and a behaviour that notes the UI events it receives.
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "tests/support/world_host.h"

#include <string>
#include <vector>

namespace uitest {

/// Receives UI events: counts clicks by label and keeps every value it was given.
class UiProbe : public cr::Behaviour {
public:
    std::vector<std::string> clicks;
    std::vector<float> values;
    std::vector<std::string> texts;
    void Clicked(std::string label) { clicks.push_back(std::move(label)); }
    void Value(float v) { values.push_back(v); }
    void Typed(std::string text) { texts.push_back(std::move(text)); }
};
void registerUiProbe();

/// An event that calls UiProbe.Clicked(label) on `probe`.
cr::UiEvent clickEvent(UiProbe& probe, const std::string& label);
/// An event that passes the caller's value to UiProbe.Value on `probe`.
cr::UiEvent valueEvent(UiProbe& probe);
/// An event that passes the caller's text to UiProbe.Typed on `probe`.
cr::UiEvent textEvent(UiProbe& probe);

/// The host with the input device and the UI system at a window size, a probe object and helpers
/// to add elements.
struct UiWorld {
    explicit UiWorld(int width = 1280, int height = 720);

    cr::ui::RecordingPainter painter;
    cr::test::WorldHost host{{.systems = cr::test::kHostInput | cr::test::kHostUi}};
    cr::World& world = host.world();
    cr::ui::UiSystem& ui = host.ui();
    /// Writes into the input state at the input step, as SDL and input scripts do.
    cr::test::HostInput& device = host.input();
    UiProbe* probe = nullptr;

    cr::SceneObject& canvas(const std::string& name = "Canvas", int sortOrder = 0);
    /// A child with a RectTransform placed by `anchor` (used as both anchors and the pivot).
    cr::SceneObject& element(cr::SceneObject& parent, const std::string& name, cr::Vec2 anchor, cr::Vec2 offset, cr::Vec2 size);
    /// An element with an image and a button whose click notes `name`.
    cr::ui::Button& button(cr::SceneObject& parent, const std::string& name, cr::Vec2 anchor, cr::Vec2 offset, cr::Vec2 size);

    /// One frame with the pointer at `p` (window pixels), held or not.
    void frame(cr::Vec2 p, bool held, double dt = 1.0 / 60);
    /// Press on one frame, release on the next, at `p`.
    void click(cr::Vec2 p);
};

}  // namespace uitest
