/*
 * Each frame pollInput empties SDL's queue through handle, which picks out the few events the
 * window itself acts on and still passes each one to the input state. A wish to pause is only
 * noted as a flag there and sent after input, bindings and size are up to date. endFrame compares
 * the pointer and text wishes in the world's input with those last applied, and calls SDL on a
 * difference or, for the pointer, when focus returns.
 */
#include "engine/platform/window_events.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/root_broadcast.h"
#include "engine/render/window.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

namespace cr {

WindowEvents::WindowEvents(Window& window, InputBindings bindings) : window_(window), bindings_(std::move(bindings)) {}

void WindowEvents::handle(World& world, const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: world.quit(); break;
        case SDL_APP_WILLENTERBACKGROUND: pauseWanted_ = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: world.quit(); break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    pauseWanted_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    // The system lets go of a locked pointer while away; take it back.
                    applyPointerMode(world, true);
                    break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
            // Key repeats are skipped, or holding F11 would flip the mode over and over.
            if (!e.key.repeat && e.key.keysym.sym == SDLK_F11) window_.toggleFullscreen();
            if (!e.key.repeat && e.key.keysym.sym == SDLK_ESCAPE) pauseWanted_ = true;
            break;
        case SDL_TEXTINPUT:
            world.input().addTypedText(e.text.text);
            for (auto& f : text_) f(e.text.text);
            break;
        default: break;
    }
    // Read anew for each event, since the F11 case above may just have changed it.
    const glm::ivec2 s = window_.size();
    sdl_.handle(e, world.input(), s.x, s.y);
}

void WindowEvents::pollInput(World& world) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(world, e);
    Input& in = world.input();
    sdl_.update(in);
    bindings_.apply(in);

    const glm::ivec2 s = window_.size();
    // lastSize_ starts at -1, -1, which no window has, so the first frame reports its size too.
    if (s != lastSize_) {
        lastSize_ = s;
        for (auto& f : resize_) f(s.x, s.y);
    }
    // Losing focus and pressing Escape in one frame give a single broadcast. The flag is cleared
    // first, so a pause wanted during the broadcast waits for the next frame.
    if (pauseWanted_) {
        pauseWanted_ = false;
        ++pauses_;
        broadcastToRoots(world, kPauseMessage);
    }
}

void WindowEvents::endFrame(World& world) {
    applyPointerMode(world, false);
    applyTextInput(world);
}

void WindowEvents::applyTextInput(World& world) {
    // Only changes are passed on, so the debug GUI's own use of text input is left alone until a
    // field of the game has had the focus.
    const bool wanted = world.input().textInputWanted();
    if (wanted == textInput_) return;
    textInput_ = wanted;
    if (wanted) SDL_StartTextInput();
    else SDL_StopTextInput();
}

void WindowEvents::applyPointerMode(World& world, bool force) {
    const Input& in = world.input();
    if (!force && in.pointerLocked() == pointerLocked_ && in.pointerVisible() == pointerVisible_) return;
    pointerLocked_ = in.pointerLocked();
    pointerVisible_ = in.pointerVisible();
    // Relative mode holds the pointer at the window's centre and hides it: a locked pointer.
    if (SDL_SetRelativeMouseMode(pointerLocked_ ? SDL_TRUE : SDL_FALSE) != 0)
        spdlog::warn("cannot {} the pointer: {}", pointerLocked_ ? "lock" : "release", SDL_GetError());
    // The lock wins: a pointer both visible and locked stays hidden.
    SDL_ShowCursor(pointerVisible_ && !pointerLocked_ ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace cr
