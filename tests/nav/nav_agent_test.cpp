// Agents on scene objects walking the navmesh of their scene, read through the component and the
// object's transform across world frames.
#include "engine/core/reflect.h"
#include "tests/nav/nav_scene_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace cr {

using navscene::NavScene;
using navscene::planar;

TEST(NavAgent, FieldsComeFromTheSceneFile) {
    NavScene s;
    ASSERT_EQ(s.load("scenes/yard.json"), "");
    NavAgent& w = s.agent("Walker");
    EXPECT_FLOAT_EQ(w.speed(), 2);
    EXPECT_FLOAT_EQ(w.acceleration(), 20);
    EXPECT_FLOAT_EQ(w.angularSpeed(), 720);
    EXPECT_FLOAT_EQ(w.baseOffset(), 0.5f);
    EXPECT_FLOAT_EQ(w.radius(), 0.3f);
    EXPECT_FLOAT_EQ(w.height(), 1.2f);
    EXPECT_TRUE(w.autoBraking());
    EXPECT_EQ(readField(w, "speed"), 2.0);
    EXPECT_EQ(readField(s.agent("Runner"), "stoppingDistance"), 0.5);
    // Defaults where the file is silent.
    EXPECT_FLOAT_EQ(s.agent("Runner").acceleration(), NavAgentParams{}.acceleration);
    EXPECT_FLOAT_EQ(s.agent("Runner").baseOffset(), 0);
}

TEST(NavAgent, GoesAroundTheObstacleAndArrivesWithinItsStoppingDistance) {
    NavScene s;
    ASSERT_EQ(s.load("scenes/yard.json"), "");
    ASSERT_TRUE(s.nav.hasNavMesh());
    NavAgent& a = s.agent("Runner");
    const Vec3 goal(8, 0, 0.2f);
    // Asked before it has started: kept until it joins the crowd.
    ASSERT_TRUE(a.setDestination(goal));
    EXPECT_TRUE(a.pathPending());
    EXPECT_EQ(a.remainingDistance(), std::numeric_limits<float>::infinity());
    s.tickUntil([&] { return !a.pathPending(); }, 10);
    ASSERT_TRUE(a.isOnNavMesh());
    ASSERT_TRUE(a.hasPath());
    float prev = a.remainingDistance();
    float mark = prev;
    EXPECT_GT(prev, 16.5f);  // round the rock, longer than the straight 16
    float widest = 0;
    int frame = 0;
    const int frames = s.tickUntil([&] { return a.hasArrived(); }, 60 * 20, [&] {
        const Vec3 p = s.position("Runner");
        ASSERT_FALSE(std::abs(p.x) < 2 && std::abs(p.z) < 2) << "inside the rock at " << p.x << ", " << p.z;
        widest = std::max(widest, std::abs(p.z - goal.z));
        // Falls as it goes: never up by more than rounding from frame to frame, and down over
        // every quarter second.
        const float r = a.remainingDistance();
        EXPECT_LE(r, prev + 0.02f) << "frame " << frame;
        prev = r;
        if (++frame % 15 == 0 && !a.hasArrived()) {
            EXPECT_LT(r, mark) << "frame " << frame;
            mark = r;
        }
    });
    ASSERT_NE(frames, -1) << "did not arrive";
    EXPECT_GT(widest, 2.2f);  // it really went round
    const Vec3 end = s.position("Runner");
    EXPECT_LE(planar(end, goal), 0.5f + 1e-4f);
    EXPECT_NEAR(end.y, 0, 0.15);
    EXPECT_EQ(a.velocity(), Vec3(0));
    EXPECT_NEAR(a.remainingDistance(), planar(end, goal), 0.02f);
    // And it stays there.
    s.tick(60);
    EXPECT_LT(glm::distance(s.position("Runner"), end), 1e-4f);
}

TEST(NavAgent, CarriesItsObjectAtItsBaseOffsetAndFacesWhereItGoes) {
    NavScene s;
    ASSERT_EQ(s.load("scenes/yard.json"), "");
    NavAgent& w = s.agent("Walker");
    s.tick();
    ASSERT_TRUE(w.isOnNavMesh());
    // Snapped onto the floor at start; the object stands baseOffset above it.
    EXPECT_NEAR(s.position("Walker").y, 0.5, 0.1);
    EXPECT_NEAR(s.object("Walker").transform().forward().z, 1, 1e-5);
    ASSERT_TRUE(w.setDestination({8, 0, 6}));
    s.tick(60);
    const Vec3 p = s.position("Walker");
    EXPECT_GT(p.x, -7);
    EXPECT_NEAR(p.y, 0.5, 0.1);
    EXPECT_NEAR(glm::length(w.velocity()), 2, 0.05);
    // Walking along +X at 720 degrees/second it has turned right round to face +X.
    const Vec3 f = s.object("Walker").transform().forward();
    EXPECT_GT(f.x, 0.999f);
    EXPECT_NEAR(f.y, 0, 1e-5);
    ASSERT_NE(s.tickUntil([&] { return w.hasArrived(); }, 60 * 15), -1);
    EXPECT_NEAR(s.position("Walker").y, 0.5, 0.1);
    // A new offset lifts the object at once; the agent stays where it is.
    w.setBaseOffset(1);
    EXPECT_NEAR(s.position("Walker").y, 1, 0.1);
    s.tick(5);
    EXPECT_NEAR(s.position("Walker").y, 1, 0.1);
    EXPECT_TRUE(w.hasArrived());
}

TEST(NavAgent, FiftyAgentsCrossingEachOtherAllArrive) {
    NavScene s;
    ASSERT_EQ(s.load("scenes/field.json"), "");
    struct Walker { NavAgent* agent; Vec3 goal; };
    std::vector<Walker> walkers;
    for (int side = 0; side < 2; ++side) {
        const float dir = side == 0 ? -1.0f : 1.0f;
        for (int i = 0; i < 25; ++i) {
            const Vec3 start(dir * (12 + 2 * (i % 5)), 0, -8 + 4 * (i / 5) + side * 0.5f);
            SceneObject& o = s.world.createObject("Walker" + std::to_string(walkers.size()));
            o.transform().setPosition(start);
            NavAgent& a = o.addComponent<NavAgent>();
            a.setStoppingDistance(0.3f);
            a.setAvoidanceQuality(3);
            walkers.push_back({&a, {-start.x, 0, start.z}});
        }
    }
    s.tick();
    ASSERT_EQ(s.nav.crowdCount(), 50);
    for (auto& w : walkers) ASSERT_TRUE(w.agent->setDestination(w.goal));
    const int frames = s.tickUntil([&] {
        for (auto& w : walkers)
            if (!w.agent->hasArrived()) return false;
        return true;
    }, 60 * 60);
    int arrived = 0;
    for (auto& w : walkers) arrived += w.agent->hasArrived() ? 1 : 0;
    ASSERT_NE(frames, -1) << arrived << " of 50 arrived";
    for (auto& w : walkers) EXPECT_LE(planar(w.agent->transform().position(), w.goal), 0.3f + 1e-4f);
}

TEST(NavAgent, StopHoldsItAndResumeCarriesOnAlongTheSamePath) {
    NavScene s;
    ASSERT_EQ(s.load("scenes/yard.json"), "");
    NavAgent& w = s.agent("Walker");
    ASSERT_TRUE(w.setDestination({8, 0, 6}));
    s.tick(30);
    w.stop();
    EXPECT_TRUE(w.isStopped());
    s.tick(30);  // brakes at 20 units/s², well within half a second
    const Vec3 held = s.position("Walker");
    EXPECT_EQ(w.velocity(), Vec3(0));
    s.tick(30);
    EXPECT_LT(glm::distance(s.position("Walker"), held), 1e-4f);
    EXPECT_TRUE(w.hasPath());
    EXPECT_FALSE(w.hasArrived());
    w.resume();
    ASSERT_NE(s.tickUntil([&] { return w.hasArrived(); }, 60 * 15), -1);
    EXPECT_LE(planar(s.position("Walker"), {8, 0, 6}), 0.05f + 1e-4f);
    // Forgetting the destination leaves no path and nothing left to walk.
    w.resetPath();
    EXPECT_FALSE(w.hasPath());
    EXPECT_EQ(w.remainingDistance(), 0);
    EXPECT_EQ(w.pathStatus(), NavPathStatus::None);
}

TEST(NavAgent, DestinationsAreTheSnappedPointsAndUnreachablePlacesAreRefused) {
    NavScene s;
    ASSERT_EQ(s.load("scenes/yard.json"), "");
    NavAgent& r = s.agent("Runner");
    s.tick();
    // Without one it reads as its own place.
    EXPECT_LT(glm::distance(r.destination(), s.position("Runner")), 1e-4f);
    ASSERT_TRUE(r.setDestination({8, 1.5f, -4}));
    EXPECT_NEAR(r.destination().y, 0, 0.15);
    EXPECT_NEAR(r.destination().x, 8, 1e-4);
    // Far off the floor: refused, and the old destination stands.
    EXPECT_FALSE(r.setDestination({100, 0, 0}));
    EXPECT_NEAR(r.destination().x, 8, 1e-4);
}

}  // namespace cr
