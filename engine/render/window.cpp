/*
 * Opens an SDL window with an OpenGL ES 3.0 context and paces the frames shown in it. The
 * constructor starts SDL video, sets the context attributes, then creates the window and the
 * context, undoing the earlier steps when a later one fails. The destructor releases the same
 * things in reverse. Between the two, present() swaps buffers and keeps one GPU fence from call to
 * call, which limits how far the program can run ahead of the driver.
 */
#include "engine/render/window.h"

#include "engine/render/gl.h"
#include "engine/render/screenshot.h"

#include <SDL2/SDL.h>
#include <spdlog/spdlog.h>

#include <cstdlib>

namespace cr {

Window::Window(const WindowDesc& desc) {
    // SDL picks its video driver during initialisation, so the hint has to be set before
    // SDL_InitSubSystem.
    if (desc.offscreenDriver && std::getenv("SDL_VIDEODRIVER") == nullptr)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw WindowError(std::string("cannot start SDL video: ") + SDL_GetError());
    ownsVideo_ = true;

    // SDL reads these attributes when it creates the window and the context, so they must all be
    // set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, desc.msaaSamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, desc.msaaSamples > 0 ? desc.msaaSamples : 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (desc.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (desc.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               desc.width, desc.height, flags);
    if (!window_) {
        // A constructor that throws never gets its destructor run, so each failure path cleans up
        // by hand. The error text is copied first because the cleanup calls may replace it.
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("cannot open a " + std::to_string(desc.width) + "x" +
                          std::to_string(desc.height) + " window: " + why);
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("cannot create an OpenGL ES 3.0 context: " + why);
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Missing vsync is not an error: the window works without it, so it is only logged, and only
    // if it was asked for.
    if (SDL_GL_SetSwapInterval(desc.vsync ? 1 : 0) != 0 && desc.vsync)
        spdlog::debug("vsync not available: {}", SDL_GetError());
    spdlog::info("GL context: {} on {} (video driver {})", glVersion(), glRenderer(),
                 SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?");
}

Window::~Window() {
    // The fence belongs to the GL context and has to go first, while that context still exists;
    // the context goes before its window, and SDL video last.
    if (lastFrame_) glDeleteSync(static_cast<GLsync>(lastFrame_));
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void Window::setSize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

bool Window::isFullscreen() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void Window::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        spdlog::warn("cannot switch fullscreen {}: {}", on ? "on" : "off", SDL_GetError());
}

// Each call sets a fence behind the frame just swapped, then waits on the fence left by the call
// before. On the third call that means waiting for frame 2 while frame 3 may still be in progress.
// The first call has no earlier fence and does not wait.
void Window::present() {
    SDL_GL_SwapWindow(window_);
    GLsync now = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (lastFrame_) {
        // A second at most: a driver that lost its fence must not hang the game.
        glClientWaitSync(static_cast<GLsync>(lastFrame_), GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000ull);
        glDeleteSync(static_cast<GLsync>(lastFrame_));
    }
    lastFrame_ = now;
}

bool Window::saveScreenshot(const std::string& path) const {
    // Uses the framebuffer's pixel size rather than the window size, which would cut off part of
    // the picture on a high-DPI screen.
    glm::ivec2 s = drawableSize();
    return cr::saveScreenshot(path, s.x, s.y);
}

std::string Window::glVersion() const {
    // glGetString gives null on failure, for instance with no current context, and a std::string
    // must not be built from null.
    const GLubyte* v = glGetString(GL_VERSION);
    return v ? reinterpret_cast<const char*>(v) : "";
}

std::string Window::glRenderer() const {
    const GLubyte* v = glGetString(GL_RENDERER);
    return v ? reinterpret_cast<const char*>(v) : "";
}

}  // namespace cr
