#pragma once
// The game window's side of the frame. In the input step it drains SDL's events into the world's
// input state (keys, mouse, touches, pad, tilt, then the named buttons and axes of the bindings);
// closing the window quits; F11 switches fullscreen; losing focus, the app going to the background
// or pressing Escape pauses the game (the "Pause" message to every root); size changes and typed
// text go to whoever listens (the UI and GUI systems). At the end of the frame it applies the
// pointer lock and visibility that the input state asks for.
//
// Add it to the world before every other system that reads input, so they see this frame's events.
#include "engine/core/system.h"
#include "engine/input/bindings.h"
#include "engine/input/sdl_input.h"

#include <glm/glm.hpp>

#include <functional>
#include <string_view>
#include <vector>

union SDL_Event;

namespace cr {

class Window;
class World;

class WindowEvents final : public System {
public:
    WindowEvents(Window& window, InputBindings bindings);

    /// Called with the window size (pixels, the unit of pointer and touch positions) on the first
    /// frame and whenever it changes.
    void onResize(std::function<void(int width, int height)> listener) { resize_.push_back(std::move(listener)); }
    /// Called with text typed into the window (UTF-8).
    void onTextInput(std::function<void(std::string_view utf8)> listener) { text_.push_back(std::move(listener)); }

    bool focused() const { return focused_; }
    /// Pauses broadcast so far (tests and the report).
    int pausesSent() const { return pauses_; }

    void pollInput(World& world) override;
    void endFrame(World& world) override;

    /// One event, as pollInput handles it (tests feed events here).
    void handle(World& world, const SDL_Event& e);

private:
    void applyPointerMode(World& world, bool force);
    /// Starts or stops the platform's text input (and a touch keyboard) as the focused field asks.
    void applyTextInput(World& world);

    Window& window_;
    SdlInput sdl_;
    InputBindings bindings_;
    std::vector<std::function<void(int, int)>> resize_;
    std::vector<std::function<void(std::string_view)>> text_;
    glm::ivec2 lastSize_{-1, -1};
    bool focused_ = true;
    bool pauseWanted_ = false;
    int pauses_ = 0;
    bool pointerLocked_ = false;
    bool textInput_ = false;
    bool pointerVisible_ = true;
};

}  // namespace cr
