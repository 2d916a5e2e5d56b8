// The window's events in the frame: closing quits, Escape and losing focus pause whatever screen
// is up (the "Pause" message to every root), F11 switches fullscreen, size and typed text reach
// their listeners. Runs on SDL's offscreen driver with a hidden window.
#include "engine/assets/field_codecs.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/root_broadcast.h"
#include "engine/platform/window_events.h"
#include "engine/render/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Feeds made-up SDL events to a hidden window and checks what one world tick turns them into. An
// event goes from SDL's queue to WindowEvents, which runs as a system of the world, and from there
// to the pause broadcast, the input state, the quit flag, the window or a listener. The counting
// component here is the receiving end of the broadcast, which finds its operation by registered
// name. The first test calls the broadcast directly and needs no window. The others share a
// fixture whose window, event system and world are built in that order and destroyed in reverse.
struct PauseCounter final : cr::Behaviour {
    int pauses = 0;
    void Pause() { ++pauses; }
};

// The broadcast looks operations up by name, so this has to run before a message is sent. It runs
// once per test and may therefore repeat within one process.
void registerPauseCounter() {
    cr::TypeRegistry::instance().component<PauseCounter>("PauseCounter").op("Pause", &PauseCounter::Pause);
}

TEST(RootBroadcast, ReachesEveryObjectUnderEveryRoot) {
    registerPauseCounter();
    cr::World world;
    auto& a = world.createObject("A").addComponent<PauseCounter>();
    cr::SceneObject& b = world.createObject("B");
    auto& child = world.createObject("Child", &b.transform()).addComponent<PauseCounter>();
    auto& grandchild = world.createObject("Grandchild", &child.transform()).addComponent<PauseCounter>();
    world.createObject("Menu");  // no receiver: ignored
    auto& off = world.createObject("Off").addComponent<PauseCounter>();
    off.object().setActive(false);
    // The result counts receivers, not roots: A, Child and Grandchild make three. B has no
    // receiver of its own, yet the message still passes through it to its children.
    EXPECT_EQ(cr::broadcastToRoots(world, cr::kPauseMessage), 3);
    EXPECT_EQ(a.pauses, 1);
    EXPECT_EQ(child.pauses, 1);
    EXPECT_EQ(grandchild.pauses, 1);
    EXPECT_EQ(off.pauses, 0) << "inactive objects hear nothing";
    // A name that no component has registered is not an error; it simply reaches nobody.
    EXPECT_EQ(cr::broadcastToRoots(world, "NoSuchOperation"), 0);
}

class WindowEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerPauseCounter();
        // SDL reads this variable when its video system starts, so it must be set before the
        // window is created.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        cr::WindowDesc d;
        d.hidden = true;
        d.vsync = false;
        // A failure here is fatal to the test, so its body is skipped, but TearDown still runs and
        // finds empty pointers, which reset accepts.
        try {
            window = std::make_unique<cr::Window>(d);
        } catch (const std::exception& e) {
            FAIL() << "no window on SDL's offscreen driver: " << e.what();
        }
        events = std::make_unique<cr::WindowEvents>(*window, cr::InputBindings::defaults());
        world = std::make_unique<cr::World>();
        // The world gets a plain pointer while the fixture keeps ownership, so the event system
        // has to outlive the world.
        world->addSystem(events.get());
        counter = &world->createObject("Race").addComponent<PauseCounter>();
    }
    void TearDown() override {
        // The world goes first because it refers to the event system, which in turn was built on
        // the window. The default member order would give the same result, but this spells it out.
        world.reset();
        events.reset();
        window.reset();
    }
    // SDL copies the event into its queue, so passing a local one is fine. Nothing reacts to it
    // until the next frame().
    void push(SDL_Event e) { SDL_PushEvent(&e); }
    SDL_Event windowEvent(Uint8 which) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = which;
        // Carries the real window's id, as an event from SDL itself would.
        e.window.windowID = SDL_GetWindowID(window->sdlWindow());
        return e;
    }
    SDL_Event key(SDL_Keycode k, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.windowID = SDL_GetWindowID(window->sdlWindow());
        return e;
    }
    void frame() { world->tick(1.0 / 60.0); }

    std::unique_ptr<cr::Window> window;
    std::unique_ptr<cr::WindowEvents> events;
    std::unique_ptr<cr::World> world;
    // Points into the world and is valid only until TearDown resets it.
    PauseCounter* counter = nullptr;
};

TEST_F(WindowEventsTest, LosingFocusOrPressingEscapePausesOncePerFrame) {
    // An event-free frame first, to show that starting up does not count as a pause.
    frame();
    EXPECT_EQ(counter->pauses, 0);
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    frame();
    EXPECT_EQ(counter->pauses, 1);
    EXPECT_FALSE(events->focused());
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    frame();
    EXPECT_TRUE(events->focused());
    EXPECT_EQ(counter->pauses, 1) << "coming back does not pause again";

    push(key(SDLK_ESCAPE, true));
    push(key(SDLK_ESCAPE, true, true));  // the key's auto-repeat
    frame();
    EXPECT_EQ(counter->pauses, 2);
    EXPECT_TRUE(world->input().getKey("escape")) << "the key still reaches the input state";
    // The release makes the next press a new one instead of a repeat. With the focus loss, the
    // frame then holds two separate reasons to pause.
    push(key(SDLK_ESCAPE, false));
    push(key(SDLK_ESCAPE, true));
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    frame();
    EXPECT_EQ(counter->pauses, 3) << "one pause for the frame, however many reasons";
    // One for the lost focus, one for Escape and one for the frame that had both.
    EXPECT_EQ(events->pausesSent(), 3);
}

TEST_F(WindowEventsTest, ClosingTheWindowQuits) {
    frame();
    EXPECT_FALSE(world->quitRequested());
    push(windowEvent(SDL_WINDOWEVENT_CLOSE));
    frame();
    EXPECT_TRUE(world->quitRequested());
}

TEST_F(WindowEventsTest, TheQuitEventQuits) {
    SDL_Event q{};
    q.type = SDL_QUIT;
    push(q);
    frame();
    EXPECT_TRUE(world->quitRequested());
}

TEST_F(WindowEventsTest, F11SwitchesFullscreen) {
    ASSERT_FALSE(window->isFullscreen());
    push(key(SDLK_F11, true));
    frame();
    EXPECT_TRUE(window->isFullscreen());
    // Released first so that the second F11 counts as a fresh press and switches back.
    push(key(SDLK_F11, false));
    push(key(SDLK_F11, true));
    frame();
    EXPECT_FALSE(window->isFullscreen());
}

TEST_F(WindowEventsTest, KeysBecomeNamedButtonsAndAxes) {
    push(key(SDLK_SPACE, true));
    push(key(SDLK_a, true));
    frame();
    EXPECT_TRUE(world->input().getButtonDown("Jump"));
    // The axis is at full deflection on the first frame, with no ramp towards it.
    EXPECT_FLOAT_EQ(world->input().getAxis("Horizontal"), -1.0f);
}

TEST_F(WindowEventsTest, SizeAndTypedTextReachTheirListeners) {
    std::vector<glm::ivec2> sizes;
    std::string typed;
    events->onResize([&](int w, int h) { sizes.emplace_back(w, h); });
    events->onTextInput([&](std::string_view t) { typed += t; });
    // Two frames without a change of size: the first reports the starting size and the second must
    // stay silent.
    frame();
    frame();
    ASSERT_EQ(sizes.size(), 1u) << "once at the start";
    EXPECT_EQ(sizes[0], glm::ivec2(1280, 720));
    window->setSize(800, 480);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The event holds its text in a fixed array; snprintf stays within it and ends it with a zero.
    std::snprintf(text.text.text, sizeof(text.text.text), "%s", "Fox");
    push(text);
    frame();
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[1], glm::ivec2(800, 480));
    EXPECT_EQ(typed, "Fox");
}

}  // namespace
