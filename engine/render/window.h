#pragma once
// The game window and its OpenGL ES 3.0 context. The same ES 3.0 context is asked for on every
// platform, so the desktop build runs the shaders a phone runs. Works with SDL's `offscreen` video
// driver (EGL pbuffer, no display server) for tests and CI, and under Xvfb.
#include <glm/glm.hpp>

#include <memory>
#include <stdexcept>
#include <string>

struct SDL_Window;

namespace cr {

/// Raised when the window or its GL context cannot be made; the message says which and why.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowDesc {
    std::string title = "Critter Rally";
    /// Size in screen pixels (landscape by default).
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool fullscreen = false;
    /// Never shown: for tests, benchmarks and screenshot runs.
    bool hidden = false;
    /// Select SDL's `offscreen` video driver (no display server needed) unless SDL_VIDEODRIVER is
    /// already set.
    bool offscreenDriver = false;
    /// Wait for the display refresh when presenting.
    bool vsync = true;
    /// Multisample anti-aliasing samples (0 = off). Costly on software GL.
    int msaaSamples = 0;
};

class Window {
public:
    /// Opens the window and makes its GL ES 3.0 context current. Throws WindowError.
    explicit Window(const WindowDesc& desc = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Size of the default framebuffer in pixels (differs from the window size on high-DPI screens).
    glm::ivec2 drawableSize() const;
    /// Window size in screen pixels.
    glm::ivec2 size() const;
    void setSize(int width, int height);

    bool isFullscreen() const;
    /// Desktop-sized borderless fullscreen, or back to the windowed size.
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!isFullscreen()); }

    /// Shows the finished frame. Read pixels (saveScreenshot) before this, not after. Then waits
    /// until the driver has drawn the frame before it, so at most one frame is queued behind the
    /// one being built: a surface that does not wait by itself (offscreen, some software drivers)
    /// would otherwise let the game run ahead of the pictures, frames of lag piling up.
    void present();

    /// Writes the default framebuffer as it is now (the frame just drawn) to a PNG file.
    /// Returns false (and logs why) when the file cannot be written.
    bool saveScreenshot(const std::string& path) const;

    /// "OpenGL ES 3.2 Mesa ..." and "llvmpipe (...)" on the development machines.
    std::string glVersion() const;
    std::string glRenderer() const;

    SDL_Window* sdlWindow() const { return window_; }
    void* glContext() const { return context_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool ownsVideo_ = false;
    void* lastFrame_ = nullptr;  // the fence after the frame shown last (a GLsync)
};

}  // namespace cr
