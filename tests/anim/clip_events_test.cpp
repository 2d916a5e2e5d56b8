#include "engine/anim/clip_events.h"
#include "tests/anim/anim_test_util.h"

#include <gtest/gtest.h>

#include <chrono>


namespace cr::anim {
namespace {

Clip eventClip(WrapMode wrap, std::vector<std::pair<float, std::string>> events) {
    Clip c;
    c.name = "Events";
    c.length = 1.0f;
    c.wrap = wrap;
    for (auto& [t, op] : events) c.events.push_back({t, op, {}});
    return c;
}

// Steps from 0 to `end` in steps of `dt` (the first step including 0) and lists the operations passed.
std::vector<std::string> play(const Clip& clip, double dt, double end) {
    std::vector<std::string> ops;
    std::vector<EventCrossing> out;
    double t = 0;
    bool first = true;
    while (t < end) {
        double next = std::min(end, t + dt);
        out.clear();
        eventsCrossed(clip, clip.wrap, t, next, first, out);
        for (const auto& c : out) ops.push_back(clip.events[c.event].operation);
        first = false;
        t = next;
    }
    return ops;
}


struct EventCase {
    const char* name;
    WrapMode wrap;
    double dt;
    double end;
    std::vector<std::string> expected;
};

TEST(AnimClipEvents, EachPassingFiresOnce) {
    // Events at the start, the middle and the end of a 1 s clip.
    const std::vector<std::pair<float, std::string>> ev = {{0.0f, "Start"}, {0.5f, "Mid"}, {1.0f, "End"}};
    const EventCase cases[] = {
        // Loop over three cycles in uneven steps: the end of one cycle and the start of the next are
        // the same moment, and each event fires once per cycle.
        {"loop", WrapMode::Loop, 0.3, 3.1,
         {"Start", "Mid", "Start", "End", "Mid", "Start", "End", "Mid", "Start", "End"}},
        // Steps that land exactly on events do not report them twice.
        {"loop exact steps", WrapMode::Loop, 0.5, 2.0,
         {"Start", "Mid", "Start", "End", "Mid", "Start", "End"}},
        {"once", WrapMode::Once, 0.3, 5.0, {"Start", "Mid", "End"}},
        {"clamp", WrapMode::Clamp, 0.25, 5.0, {"Start", "Mid", "End"}},
        // Ping-pong passes the middle going out and coming back; the turning points once each.
        {"ping-pong", WrapMode::PingPong, 0.3, 3.1,
         {"Start", "Mid", "End", "Mid", "Start", "Mid", "End"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Clip clip = eventClip(c.wrap, ev);
        EXPECT_EQ(play(clip, c.dt, c.end), c.expected);
    }
}

TEST(AnimClipEvents, OneLongStepOverSeveralLoopsReportsEveryPassingInOrder) {
    Clip clip = eventClip(WrapMode::Loop, {{0.5f, "Step"}, {0.25f, "Breath"}});
    std::sort(clip.events.begin(), clip.events.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::vector<EventCrossing> out;
    eventsCrossed(clip, WrapMode::Loop, 0.3, 2.6, false, out);
    ASSERT_EQ(out.size(), 5u);
    const double times[] = {0.5, 1.25, 1.5, 2.25, 2.5};
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_DOUBLE_EQ(out[i].time, times[i]);
    EXPECT_EQ(clip.events[out[0].event].operation, "Step");
    EXPECT_EQ(clip.events[out[1].event].operation, "Breath");
}

TEST(AnimClipEvents, BackwardsPlaybackPassesEventsInReverse) {
    Clip clip = eventClip(WrapMode::Once, {{0.25f, "A"}, {0.75f, "B"}});
    std::vector<EventCrossing> out;
    eventsCrossed(clip, WrapMode::Once, 1.0, 0.0, true, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(clip.events[out[0].event].operation, "B");
    EXPECT_EQ(clip.events[out[1].event].operation, "A");
    // The next step back from 0 passes nothing.
    out.clear();
    eventsCrossed(clip, WrapMode::Once, 0.0, -0.5, false, out);
    EXPECT_TRUE(out.empty());
}

TEST(AnimClipEvents, TheEndEventOfALoopDoesNotFireAtTheStart) {
    Clip clip = eventClip(WrapMode::Loop, {{1.0f, "End"}});
    EXPECT_TRUE(eventsCrossed(clip, 0.0, 0.5, true).empty());
    auto out = eventsCrossed(clip, 0.5, 1.0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_DOUBLE_EQ(out[0].time, 1.0);
}

// A clip far shorter than a frame (or played very fast) passes each event a bounded number of times
// per step: a frame costs the same however short the clip.
TEST(AnimClipEvents, AClipFarShorterThanAFrameCostsABoundedCountPerStep) {
    struct Case { WrapMode wrap; float length; double from, to; };
    const Case cases[] = {
        {WrapMode::Loop, 1e-9f, 0.0, 1.0 / 60},
        {WrapMode::PingPong, 1e-9f, 0.0, 1.0 / 60},
        {WrapMode::Loop, 1e-9f, 1.0 / 60, 0.0},  // backwards
        {WrapMode::Loop, 1.0f, 0.0, 1e12},       // a huge speed over a normal clip
        {WrapMode::Loop, 1e-9f, 1e6, 1e6 + 1.0 / 60},  // far into playback
    };
    for (const Case& c : cases) {
        Clip clip = eventClip(c.wrap, {{0.0f, "Start"}});
        clip.length = c.length;
        clip.events.push_back({c.length * 0.5f, "Mid", {}});
        std::vector<EventCrossing> out;
        auto t0 = std::chrono::steady_clock::now();
        eventsCrossed(clip, c.wrap, c.from, c.to, true, out);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        EXPECT_LT(ms, 10.0) << c.length << " " << c.to;
        EXPECT_GE(out.size(), 2u);
        EXPECT_LE(out.size(), 2 * kMaxPassesPerStep);
        for (std::size_t i = 1; i < out.size(); ++i)
            EXPECT_TRUE(c.to >= c.from ? out[i - 1].time <= out[i].time : out[i - 1].time >= out[i].time);
    }
}

}  // namespace
}  // namespace cr::anim
