#pragma once
// A hidden window with a GL ES 3.0 context on SDL's offscreen driver, for tests that draw.
// A machine that cannot give a context fails the test with the reason; it never passes silently.
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/render/window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace cr::test {

class RenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;

    void SetUp() override {
        // Before SDL starts video: no display server is needed or used.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowDesc desc;
        desc.width = kWidth;
        desc.height = kHeight;
        desc.hidden = true;
        desc.vsync = false;
        desc.resizable = false;
        try {
            window = std::make_unique<Window>(desc);
            renderer = std::make_unique<Renderer>();
        } catch (const std::exception& e) {
            FAIL() << "no OpenGL ES 3.0 context on this machine (SDL offscreen driver): " << e.what();
        }
    }

    void TearDown() override {
        renderer.reset();
        window.reset();
    }

    glm::ivec2 size() const { return window->drawableSize(); }
    Image grab() const { return readFramebuffer(size().x, size().y); }

    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
};

inline glm::ivec4 pixel(const Image& img, int x, int y) {
    const std::uint8_t* p = img.at(x, y);
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace cr::test
