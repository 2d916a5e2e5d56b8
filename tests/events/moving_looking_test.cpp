// The scripted walk and turn, one physics step at a time: when the arrival is noticed, where the
// object comes to rest, the one call back to the event step, turning about the vertical axis, the
// character-controller path and the scene errors.
#include "engine/physics/character_controller.h"
#include "event_world.h"
#include "events/moving_looking_event.h"
#include "kits/action/event_activator.h"

#include <gtest/gtest.h>

using namespace cr;
using events::MovingLookingEvent;
using eventtest::EventWorld;
using eventtest::JournalStep;
using eventtest::journal;

namespace {

// At the default moveSpeed of 5 this step covers 5 × 0.02 = 0.1 units, and at the default
// lookSpeed of 5 it blends 10 % of a turn. The expected positions and angles below rest on those
// two products.
constexpr double kStep = 0.02;  // one frame of one physics step

/// An event whose first step waits and whose second one records; `mover.source` is the first, so
/// each call back shows as an activation of the second.
struct Told {
    action::EventActivator* activator;
    JournalStep* waiting;
    JournalStep* after;
};

// The event is already started and held on `waiting` when this returns, so the walker's call back
// is what lets `after` run.
Told eventFor(EventWorld& w, MovingLookingEvent& mover) {
    SceneObject& e = w.object("Event");
    // A braced list is evaluated left to right, which fixes the order the steps are attached in:
    // `waiting` first, `after` second. Swapping them would make the mover's source the second
    // step, whose call back would be ignored.
    Told t{&e.addComponent<action::EventActivator>(), &e.addComponent<JournalStep>(), &e.addComponent<JournalStep>()};
    t.activator->freezeDuringEvent = false;
    // A step that is not instant holds the sequence until its nextEvent(). Were it instant,
    // activate() would run straight through to `after` and the count would say nothing about the
    // arrival.
    t.waiting->instant = false;
    t.after->instant = false;
    t.after->label = "after";
    t.activator->activate();
    mover.source = t.waiting;
    return t;
}

MovingLookingEvent& walker(EventWorld& w, const Vec3& destination) {
    auto& m = w.object("Walker").addComponent<MovingLookingEvent>();
    m.destinationPosition = destination;
    m.onMoving = true;
    return m;
}

float z(const MovingLookingEvent& m) { return m.transform().position().z; }

TEST(MovingLooking, Defaults) {
    MovingLookingEvent m;
    EXPECT_FLOAT_EQ(m.moveSpeed, 5);
    EXPECT_FLOAT_EQ(m.lookSpeed, 5);
    EXPECT_FLOAT_EQ(m.reachDistance, 0.1f);
    EXPECT_FALSE(m.onMoving || m.onLooking || m.useCharacterController || m.lockYAngle || m.stopWhenReach ||
                 m.stopSending);
    EXPECT_EQ(m.sendMsgWhenReact, "");
}

TEST(MovingLooking, ArrivesOneStepAfterComingWithinReach) {
    EventWorld w;
    // Before the 10th step 0.15 remains, more than the default reach of 0.1, so it still moves.
    // The 11th measures 0.05 and arrives.
    MovingLookingEvent& m = walker(w, {0, 0, 1.05f});
    Told told = eventFor(w, m);
    w.frames(10, kStep);
    EXPECT_NEAR(z(m), 1.0f, 1e-5) << "0.1 per step: 0.05 short after the 10th";
    EXPECT_EQ(told.after->activations, 0) << "the distance is measured before moving";
    w.frames(1, kStep);
    EXPECT_NEAR(z(m), 1.0f, 1e-5) << "the 11th step does not move";
    EXPECT_EQ(told.after->activations, 1);
    EXPECT_TRUE(m.stopSending);
}

TEST(MovingLooking, ArrivalOnTheEdgeOfReach) {
    struct Case { float start; float endZ; const char* what; };
    const Case cases[] = {
        {1.0f - 0.1f, 1.0f, "exactly at the reach: moves onto the destination and arrives in the same step"},
        {1.0f - 0.05f, 0.95f, "inside the reach: arrives on its first step without moving"},
    };
    for (const Case& c : cases) {
        EventWorld w;
        MovingLookingEvent& m = walker(w, {0, 0, 1});
        m.transform().setPosition({0, 0, c.start});
        // The reach is computed from the same floats as the start, because 1.0f - 0.1f need not
        // lie exactly 0.1f away from 1. The first case thus gets a reach equal to its distance,
        // bit for bit, and the second gets 0.05 to spare.
        m.reachDistance = glm::distance(Vec3(0, 0, c.start), Vec3(0, 0, 1)) + (c.endZ < 1 ? 0.05f : 0.0f);
        Told told = eventFor(w, m);
        w.frames(1, kStep);
        EXPECT_NEAR(z(m), c.endZ, 1e-6) << c.what;
        EXPECT_EQ(told.after->activations, 1) << c.what;
    }
}

TEST(MovingLooking, WithoutStoppingTheMessageRepeatsButTheStepIsToldOnce) {
    EventWorld w;
    // The destination is 0.05 away, inside the default reach, so arrival is noticed on the first
    // step and again on the following ones while onMoving stays set.
    MovingLookingEvent& m = walker(w, {0, 0, 0.05f});
    m.object().addComponent<eventtest::Recorder>();
    m.sendMsgWhenReact = "Arrived";
    Told told = eventFor(w, m);
    w.frames(5, kStep);
    // "step s" comes from eventFor starting the event, before a frame has run. In the arrival step
    // the message goes out ahead of the call back, so "step after" follows the first "Arrived";
    // the other four frames add a message and nothing else.
    EXPECT_EQ(journal(), (std::vector<std::string>{"step s", "Walker:Arrived active=1", "step after",
                                                   "Walker:Arrived active=1", "Walker:Arrived active=1",
                                                   "Walker:Arrived active=1", "Walker:Arrived active=1"}));
    EXPECT_EQ(told.after->activations, 1);
    EXPECT_TRUE(m.onMoving);
}

TEST(MovingLooking, StopWhenReachReturnsToIdle) {
    EventWorld w;
    MovingLookingEvent& m = walker(w, {0, 0, 0.05f});
    m.object().addComponent<eventtest::Recorder>();
    m.sendMsgWhenReact = "Arrived";
    m.stopWhenReach = true;
    m.onLooking = true;
    // Looking needs a real target here, since a missing one logs an error and stops the step.
    m.lookAtObject = &w.object("Sign", {5, 0, 5});
    w.frames(4, kStep);
    EXPECT_FALSE(m.onMoving || m.onLooking);
    EXPECT_EQ(journal().size(), 1u);
}

TEST(MovingLooking, TurnsTowardTheTargetAndWithLockedYIgnoresHeight) {
    EventWorld w;
    auto& m = w.object("Turner").addComponent<MovingLookingEvent>();
    SceneObject& above = w.object("Above", {0, 4, 0});
    m.lookAtObject = &above;
    m.onLooking = true;
    m.lockYAngle = true;
    // With the height dropped, the direction to a target straight above has zero length and gives
    // no heading, so the rotation has to stay as it was.
    w.frames(10, kStep);
    EXPECT_NEAR(angleBetween(m.transform().rotation(), Quat(1, 0, 0, 0)), 0, 1e-4) << "straight above: a zero direction";

    above.transform().setPosition({4, 4, 0});
    w.frames(1, kStep);
    // One step blends 0.02 × 5 = 10 % of the way toward facing +X.
    EXPECT_NEAR(angleBetween(m.transform().rotation(), Quat(1, 0, 0, 0)), 9.0f, 0.05f);
    // Each step leaves about 90 % of the remaining angle, so after 200 more the rest is far below
    // the 0.05 degree tolerance.
    w.frames(200, kStep);
    EXPECT_NEAR(m.transform().eulerAngles().y, 90, 0.05f);
    EXPECT_NEAR(m.transform().forward().y, 0, 1e-4) << "no pitch toward the raised target";
}

TEST(MovingLooking, TheControllerPathOvershootsAndComesBack) {
    EventWorld w;
    SceneObject& o = w.object("Walker");
    auto& cc = o.addComponent<CharacterController>();
    cc.setMinMoveDistance(0);
    auto& m = o.addComponent<MovingLookingEvent>();
    m.useCharacterController = true;
    m.destinationPosition = {0, 0, 0.25f};
    // Full steps of 0.1 go 0.1, 0.2, 0.3 and then back to 0.2, staying 0.05 from 0.25 at best. A
    // reach of 0.01 is therefore never met, and the 0.06 set later is met at once.
    m.reachDistance = 0.01f;
    m.onMoving = true;
    Told told = eventFor(w, m);
    w.frames(3, kStep);
    EXPECT_NEAR(z(m), 0.3f, 2e-3) << "the step is not shortened near the target";
    w.frames(1, kStep);
    EXPECT_NEAR(z(m), 0.2f, 2e-3) << "0.05 past is farther than the reach: back it goes";
    EXPECT_EQ(told.after->activations, 0);
    m.reachDistance = 0.06f;
    w.frames(1, kStep);
    EXPECT_EQ(told.after->activations, 1);
}

TEST(MovingLooking, SceneErrorsStopTheStepButNotTheArrival) {
    {
        EventWorld w;
        MovingLookingEvent& m = walker(w, {0, 0, 1});
        m.onLooking = true;  // and no look target
        // Taking the errors here discards those from the set-up, so the next count covers just the
        // three steps.
        eventtest::takeErrors();
        w.frames(3, kStep);
        EXPECT_EQ(eventtest::takeErrors(), 3) << "one missing-object error per step";
        EXPECT_FLOAT_EQ(z(m), 0) << "nothing moves either";
    }
    {
        EventWorld w;
        MovingLookingEvent& m = walker(w, {0, 0, 0.5f});
        m.useCharacterController = true;  // and no controller
        Told told = eventFor(w, m);
        eventtest::takeErrors();
        w.frames(3, kStep);
        EXPECT_EQ(eventtest::takeErrors(), 3);
        EXPECT_FLOAT_EQ(z(m), 0);
        // The walker still stands at 0, so a destination at 0.05 falls within the default reach of
        // 0.1 without a move.
        m.destinationPosition = {0, 0, 0.05f};
        w.frames(2, kStep);
        EXPECT_EQ(told.after->activations, 1) << "within reach the arrival needs no controller";
    }
}

TEST(MovingLooking, ADestroyedSourceIsNotTold) {
    EventWorld w;
    MovingLookingEvent& m = walker(w, {0, 0, 0.05f});
    Told told = eventFor(w, m);
    // This takes the activator and both steps with it, so the pointers in `told` must not be read
    // afterwards. The test looks at stopSending instead: it is raised together with the call back,
    // and staying false shows that none was made.
    w.world().destroyNow(told.waiting->object());
    w.frames(2, kStep);
    EXPECT_FALSE(m.stopSending);
}

}  // namespace
