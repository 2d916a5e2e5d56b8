#pragma once
// Worlds with a render system for the component tests: a GPU-free one (culling, visibility, the
// parts of models) and one that draws into the hidden offscreen window of RenderTest, handing back
// each frame's pixels.
#include "render_test_context.h"

#include "engine/core/world.h"
#include "engine/render/debug_draw.h"
#include "engine/render/register_render.h"
#include "engine/render/render_system.h"

#include <memory>

namespace cr::test {

struct HeadlessRenderWorld {
    HeadlessRenderWorld() {
        registerRenderTypes();
        world.addSystem(&debug);
        world.addSystem(&render);
    }
    void frame() { world.tick(1.0 / 60.0); }

    RenderSystem render;
    DebugDraw debug;
    World world;  // last, so it goes first
};

class ComponentRenderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (HasFatalFailure()) return;
        registerRenderTypes();
        render = std::make_unique<RenderSystem>(*renderer, *window);
        render->setFrameDrawnHook([this](World&) { last = grab(); });
        world = std::make_unique<World>();
        world->addSystem(&debug);
        world->addSystem(render.get());
    }
    void TearDown() override {
        world.reset();
        render.reset();
        RenderTest::TearDown();
    }
    /// Runs one frame and returns what it drew.
    Image frame() {
        world->tick(1.0 / 60.0);
        return last;
    }

    DebugDraw debug;
    std::unique_ptr<RenderSystem> render;
    std::unique_ptr<World> world;
    Image last;
};

}  // namespace cr::test
