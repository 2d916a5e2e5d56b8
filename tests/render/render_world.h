#pragma once
// The host for the render component tests: a GPU-free one (culling, visibility, the parts of
// models) and one that draws into the hidden offscreen window of RenderTest, handing back each
// frame's pixels.
#include "render_test_context.h"

#include "engine/core/world.h"
#include "engine/render/debug_draw.h"
#include "engine/render/register_render.h"
#include "engine/render/render_system.h"
#include "tests/support/world_host.h"

#include <memory>

namespace cr::test {

struct HeadlessRenderWorld {
    HeadlessRenderWorld() { registerRenderTypes(); }
    void frame() { host.frames(1); }

    WorldHost host{{.systems = kHostDebugLines | kHostRender}};
    RenderSystem& render = host.render();
    DebugDraw& debug = host.debugLines();
    World& world = host.world();
};

class ComponentRenderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (HasFatalFailure()) return;
        registerRenderTypes();
        host = std::make_unique<WorldHost>(
            HostOptions{.systems = systems, .renderer = renderer.get(), .window = window.get()});
        world = &host->world();
        render = &host->render();
        debug = &host->debugLines();
        render->setFrameDrawnHook([this](World&) { last = grab(); });
    }
    void TearDown() override {
        // The scene and its GPU objects go while the context that made them still lives.
        host.reset();
        RenderTest::TearDown();
    }
    /// Runs one frame and returns what it drew.
    Image frame() {
        host->frames(1);
        return last;
    }

    /// The host's systems; a fixture may add some before SetUp.
    unsigned systems = kHostDebugLines | kHostRender;
    std::unique_ptr<WorldHost> host;
    World* world = nullptr;
    RenderSystem* render = nullptr;
    DebugDraw* debug = nullptr;
    Image last;
};

}  // namespace cr::test
