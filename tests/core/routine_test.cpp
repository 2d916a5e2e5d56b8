// Routine timing against the frame clock: scaled waits, real-time waits, time scale 0, next frame,
// next physics step, and ownership (deactivate and destroy kill them).
#include "engine/core/log.h"
#include "probe.h"

#include <gtest/gtest.h>

using namespace cr;

namespace {

// Behaviour with one routine for each kind of wait. Its fields record when or how often a body
// went on, so tests can compare that with the frame count.
struct Waiter : Behaviour {
    double waitFor = 0.8;
    bool realtime = false;
    // Stays 0 until the wait is over, which the tests read as "not resumed yet".
    uint64_t resumedFrame = 0;
    int steps = 0;
    Routine wait() {
        if (realtime) co_await waitRealtime(waitFor);
        else co_await waitSeconds(waitFor);
        resumedFrame = world().time().frameCount;
    }
    Routine counter() {
        for (;;) {
            ++steps;
            co_await nextFrame();
        }
    }
    // Counts after its wait, unlike counter, which counts before. Starting it therefore leaves
    // steps at 0 until the first physics step.
    Routine physics() {
        for (;;) {
            co_await nextPhysicsStep();
            ++steps;
        }
    }
};

class Routines : public ::testing::Test {
protected:
    void SetUp() override {
        installLog(true);
        // Only counter is started by name in these tests and needs registering; the other routines
        // are passed in as objects.
        TypeRegistry::instance().component<Waiter>("Waiter").routine("counter", &Waiter::counter);
        logCapture().clear();
    }
};

TEST_F(Routines, ScaledWaitResumesOnTheFrameItsTimeHasPassed) {
    World w;
    auto& waiter = w.createObject("w").addComponent<Waiter>();
    w.tick(0.02);  // frame 1, t = 0.02
    waiter.startRoutine(waiter.wait(), "wait");
    // The wait starts on frame 1 and lasts 0.8 s, which is 40 ticks of 0.02 s. After 39 of them
    // 0.78 s have gone by; the next tick is frame 41.
    for (int i = 0; i < 39; ++i) w.tick(0.02);
    EXPECT_EQ(waiter.resumedFrame, 0u) << "0.78 s passed";
    w.tick(0.02);
    EXPECT_EQ(waiter.resumedFrame, 41u) << "resumes on the 40th frame after the start";
    EXPECT_EQ(waiter.routineCount(), 0);
}

TEST_F(Routines, TimeScaleZeroFreezesScaledWaitsOnly) {
    World w;
    auto& scaled = w.createObject("s").addComponent<Waiter>();
    auto& real = w.createObject("r").addComponent<Waiter>();
    real.realtime = true;
    scaled.startRoutine(scaled.wait());
    real.startRoutine(real.wait());
    w.time().timeScale = 0;
    for (int i = 0; i < 100; ++i) w.tick(0.02);
    EXPECT_EQ(scaled.resumedFrame, 0u);
    EXPECT_EQ(real.resumedFrame, 40u);
    w.time().timeScale = 1;
    // The 100 frozen frames add nothing to the scaled wait, so it still needs its full 40 frames
    // and ends on frame 140. The real-time wait was already over on frame 40.
    for (int i = 0; i < 40; ++i) w.tick(0.02);
    EXPECT_EQ(scaled.resumedFrame, 140u);
}

TEST_F(Routines, NextFrameNeverResumesInTheFrameThatWaited) {
    World w;
    auto& c = w.createObject("c").addComponent<Waiter>();
    c.startRoutine(c.counter());
    EXPECT_EQ(c.steps, 1) << "the body runs at once up to its first wait";
    for (int i = 0; i < 5; ++i) w.tick(0.016);
    // One step at the start and one for each of the five ticks.
    EXPECT_EQ(c.steps, 6);
}

TEST_F(Routines, PhysicsStepWaitsFollowTheSteps) {
    World w;
    auto& c = w.createObject("c").addComponent<Waiter>();
    c.startRoutine(c.physics());
    w.tick(0.05);  // two steps
    EXPECT_EQ(c.steps, 2);
    w.time().timeScale = 0;
    w.tick(0.05);
    EXPECT_EQ(c.steps, 2);
}

TEST_F(Routines, DeactivateAndDestroyKillRoutinesDisableDoesNot) {
    World w;
    auto& c = w.createObject("c").addComponent<Waiter>();
    EXPECT_TRUE(c.startRoutine("counter"));
    c.setEnabled(false);
    w.tick(0.02);
    EXPECT_EQ(c.steps, 2) << "a switched-off behaviour keeps its routines";
    c.object().setActive(false);
    EXPECT_EQ(c.routineCount(), 0);
    w.tick(0.02);
    EXPECT_EQ(c.steps, 2);
    c.object().setActive(true);
    // Going inactive ended the first routine, so a new one is started to give destroy something to
    // end.
    c.startRoutine("counter");
    Ref<SceneObject> obj(&c.object());
    // Unlike destroyNow, this is checked only after the next tick, once the handle has gone empty.
    w.destroy(*obj);
    w.tick(0.02);
    EXPECT_FALSE(obj);
    // Nothing left to resume: further frames are quiet (ASan would catch a resumed freed frame).
    for (int i = 0; i < 3; ++i) w.tick(0.02);
}

TEST_F(Routines, UnknownRoutineNameAndInactiveObjectAreLogged) {
    World w;
    auto& c = w.createObject("c").addComponent<Waiter>();
    EXPECT_FALSE(c.startRoutine("Nope"));
    EXPECT_TRUE(logCapture().contains("no routine 'Nope' on Waiter 'c'"));
    c.object().setActive(false);
    c.startRoutine("counter");
    EXPECT_EQ(c.routineCount(), 0);
}

// Its routines end from within: one destroys its own object, the other uses a reference that was
// never set. ADD_FAILURE marks the places that must not be reached.
struct SelfDestroyer : Behaviour {
    Ref<SceneObject> victim;
    Routine run() {
        co_await nextFrame();
        // From here on the behaviour is gone, so the rest of the body must not touch its members.
        world().destroyNow(object());
        co_await nextFrame();
        ADD_FAILURE() << "resumed after its object was destroyed";
    }
    Routine missing() {
        co_await nextFrame();
        // victim is empty, so the arrow throws MissingReference inside the routine.
        victim->setName("x");
        ADD_FAILURE() << "went on past a missing reference";
    }
};

TEST_F(Routines, RoutineThatDestroysItsObjectEndsSafely) {
    World w;
    auto& s = w.createObject("s").addComponent<SelfDestroyer>();
    s.startRoutine(s.run(), "run");
    // The first tick resumes the routine and destroys the object; the other two would expose a
    // routine that was still queued.
    for (int i = 0; i < 3; ++i) w.tick(0.02);
    EXPECT_EQ(w.objectCount(), 0u);
}

TEST_F(Routines, MissingReferenceInsideARoutineEndsIt) {
    World w;
    auto& s = w.createObject("holder").addComponent<SelfDestroyer>();
    s.startRoutine(s.missing(), "missing");
    w.tick(0.02);
    // The log line joins the type, the name given to startRoutine and the object's name.
    EXPECT_EQ(logCapture().count("SelfDestroyer.missing on 'holder'"), 1);
    EXPECT_EQ(s.routineCount(), 0);
}

}  // namespace
