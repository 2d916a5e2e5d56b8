// The debug overlay's switch and its lines' lifetime, without a GPU.
#include "render_world.h"

#include "engine/input/input.h"

#include <gtest/gtest.h>

namespace cr::test {
namespace {

// Holds F2 down on the frames it is told to, as the keyboard would.
struct KeyPress final : System {
    bool down = false;
    void pollInput(World& w) override { w.input().setKey("f2", down); }
};

TEST(DebugDraw, F2SwitchesTheOverlayAndLinesLastOneFrame) {
    KeyPress key;
    DebugDraw debug;
    World world;
    world.addSystem(&key);
    world.addSystem(&debug);
    ASSERT_EQ(debugDraw(world), &debug);

    debug.line({0, 0, 0}, {1, 0, 0}, {});
    EXPECT_TRUE(debug.lines().empty()) << "off by default: lines are dropped";

    key.down = true;
    world.tick(0.016);
    EXPECT_TRUE(debug.enabled());
    world.tick(0.016);  // still held: no second switch
    EXPECT_TRUE(debug.enabled());
    key.down = false;
    world.tick(0.016);

    debug.line({0, 0, 0}, {1, 0, 0}, {1, 0, 0, 1});
    debug.line({0, 1, 0}, {1, 1, 0}, {0, 1, 0, 1});
    ASSERT_EQ(debug.lines().size(), 2u);
    EXPECT_EQ(debug.lines()[1].start, Vec3(0, 1, 0));
    world.tick(0.016);
    EXPECT_TRUE(debug.lines().empty()) << "forgotten at the end of the frame";

    key.down = true;
    world.tick(0.016);
    EXPECT_FALSE(debug.enabled());

    World bare;
    EXPECT_EQ(debugDraw(bare), nullptr);
}

}  // namespace
}  // namespace cr::test
