#include "engine/nav/backend/nav_polyline.h"
#include "engine/nav/backend/nav_world.h"
#include "tests/nav/nav_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cr {

using navtest::kFrame;
using navtest::runUntil;

TEST(NavWorldMotion, GoesAroundAnObstacleAndArrivesWithinItsStoppingDistance) {
    auto mesh = navtest::bake(navtest::groundWithBox(12, 0, 0, 2, 2));
    ASSERT_NE(mesh, nullptr);
    NavWorld world(mesh);
    NavAgentParams p;
    p.stoppingDistance = 0.5f;
    NavAgentId a = world.addAgent({-8, 0, 0.2f}, p);
    ASSERT_TRUE(world.setDestination(a, {8, 0, 0.2f}));
    world.update(kFrame);
    float lastRemaining = world.remainingDistance(a);
    ASSERT_GT(lastRemaining, 16.5f);  // around the box, more than the straight 16
    int frame = 0;
    float maxOffset = 0;
    const int frames = runUntil(world, [&] { return world.hasArrived(a); }, 60 * 20, [&] {
        const glm::vec3 pos = world.position(a);
        ASSERT_FALSE(std::abs(pos.x) < 2 && std::abs(pos.z) < 2)
            << "inside the box at " << pos.x << ", " << pos.z;
        maxOffset = std::max(maxOffset, std::abs(pos.z - 0.2f));
        if (++frame % 15 == 0 && !world.hasArrived(a)) {
            const float r = world.remainingDistance(a);
            EXPECT_LT(r, lastRemaining) << "frame " << frame;
            lastRemaining = r;
        }
    });
    ASSERT_NE(frames, -1) << "did not arrive";
    EXPECT_GT(maxOffset, 2.2f);  // it really went round, not through
    const float left = planarDistance(world.position(a), {8, 0, 0.2f});
    EXPECT_LE(left, 0.5f + 1e-4f);
    EXPECT_GT(left, 0.5f - p.speed * kFrame - 0.02f);  // stopped as soon as it was in range
    EXPECT_EQ(world.velocity(a), glm::vec3(0));
    EXPECT_NEAR(world.remainingDistance(a), left, 0.01f);
    // And it stays put.
    const glm::vec3 held = world.position(a);
    runUntil(world, [] { return false; }, 60);
    EXPECT_LT(glm::distance(world.position(a), held), 1e-4f);
}

TEST(NavWorldMotion, TwoGroupsSwappingSidesAllArrive) {
    auto mesh = navtest::bake(navtest::flatGround(30));
    ASSERT_NE(mesh, nullptr);
    NavWorld world(mesh);
    NavAgentParams p;
    p.stoppingDistance = 0.3f;
    p.avoidanceQuality = 3;
    struct Walker { NavAgentId id; glm::vec3 goal; };
    std::vector<Walker> walkers;
    for (int side = 0; side < 2; ++side) {
        const float dir = side == 0 ? -1.0f : 1.0f;
        for (int i = 0; i < 25; ++i) {
            const glm::vec3 start(dir * (12 + 2 * (i % 5)), 0, -8 + 4 * (i / 5) + side * 0.5f);
            NavAgentId id = world.addAgent(start, p);
            ASSERT_NE(id, kNoNavAgent);
            walkers.push_back({id, {-start.x, 0, start.z}});
        }
    }
    for (const auto& w : walkers) ASSERT_TRUE(world.setDestination(w.id, w.goal));
    const int frames = runUntil(world, [&] {
        for (const auto& w : walkers)
            if (!world.hasArrived(w.id)) return false;
        return true;
    }, 60 * 60);
    int arrived = 0;
    for (const auto& w : walkers) arrived += world.hasArrived(w.id) ? 1 : 0;
    ASSERT_NE(frames, -1) << arrived << " of 50 arrived";
    for (const auto& w : walkers)
        EXPECT_LE(planarDistance(world.position(w.id), w.goal), 0.3f + 1e-4f);
}

namespace {

struct ArrivalRun {
    float cruiseSpeed = -1;   // half way
    float speedNearEnd = -1;  // when first within 0.4 of the goal
    float overshoot = 0;      // farthest past the goal along x
    int frames = -1;
    float finalDistance = 0;
};

ArrivalRun runArrival(bool autoBraking, float stoppingDistance) {
    // Far from the mesh's edge: steering slows agents heading at a wall close ahead.
    auto mesh = navtest::bake(navtest::flatGround(20));
    ArrivalRun out;
    if (!mesh) return out;
    NavWorld world(mesh);
    NavAgentParams p;
    p.speed = 4;
    p.acceleration = 20;
    p.autoBraking = autoBraking;
    p.stoppingDistance = stoppingDistance;
    const glm::vec3 goal(10, 0, 0);
    NavAgentId a = world.addAgent({-10, 0, 0}, p);
    world.setDestination(a, goal);
    out.frames = runUntil(world, [&] { return world.hasArrived(a); }, 60 * 20, [&] {
        const glm::vec3 pos = world.position(a);
        if (out.cruiseSpeed < 0 && pos.x > 0) out.cruiseSpeed = glm::length(world.velocity(a));
        if (out.speedNearEnd < 0 && planarDistance(pos, goal) < 0.4f)
            out.speedNearEnd = glm::length(world.velocity(a));
        out.overshoot = std::max(out.overshoot, pos.x - goal.x);
    });
    out.finalDistance = planarDistance(world.position(a), goal);
    return out;
}

}  // namespace

TEST(NavWorldMotion, AutoBrakingSlowsNearTheEndAndWithoutItTheAgentArrivesAtFullSpeed) {
    const ArrivalRun braking = runArrival(true, 0);
    const ArrivalRun full = runArrival(false, 0);
    ASSERT_NE(braking.frames, -1);
    ASSERT_NE(full.frames, -1);
    // Steering samples velocities on a pattern, so the cruise speed is a little under the set 4.
    EXPECT_GT(braking.cruiseSpeed, 3.5f);
    EXPECT_GT(full.cruiseSpeed, 3.5f);
    // Within 0.4 of the end: the slowing over 2 x radius (0.8) has roughly halved the speed...
    EXPECT_LT(braking.speedNearEnd, 0.6f * braking.cruiseSpeed);
    // ...while without it the agent still runs at its cruise speed.
    EXPECT_GT(full.speedNearEnd, 0.97f * full.cruiseSpeed);
    EXPECT_LT(full.frames, braking.frames);
    for (const ArrivalRun* r : {&braking, &full}) {
        EXPECT_LE(r->finalDistance, 0.05f + 1e-4f);
        EXPECT_LE(r->overshoot, 0.05f + 1e-4f);
    }
}

TEST(NavWorldMotion, StopsAsSoonAsItIsWithinTheStoppingDistance) {
    struct Case { bool braking; float stop; };
    const Case cases[] = {{true, 0}, {true, 1}, {true, 3}, {false, 0}, {false, 1}, {false, 3}};
    for (const auto& c : cases) {
        const ArrivalRun r = runArrival(c.braking, c.stop);
        ASSERT_NE(r.frames, -1) << c.braking << " " << c.stop;
        const float range = std::max(c.stop, 0.05f);
        EXPECT_LE(r.finalDistance, range + 1e-4f) << c.braking << " " << c.stop;
        if (c.stop >= 1) {
            // Stopped on the frame it came in range: no more than one step inside.
            EXPECT_GT(r.finalDistance, range - 4 * kFrame - 0.02f) << c.braking << " " << c.stop;
        }
    }
}

TEST(NavWorldMotion, FacingTurnsTowardTheVelocityAtTheAngularSpeed) {
    auto mesh = navtest::bake(navtest::flatGround(20));
    ASSERT_NE(mesh, nullptr);
    struct Case { float goalX; float finalYaw; };
    const Case cases[] = {{10, 90}, {-10, -90}};
    for (const auto& c : cases) {
        NavWorld world(mesh);
        NavAgentParams p;
        p.angularSpeed = 90;
        NavAgentId a = world.addAgent({0, 0, 0}, p, 0);
        ASSERT_TRUE(world.setDestination(a, {c.goalX, 0, 0}));
        float last = world.yaw(a);
        int frame = 0, turned = -1;
        runUntil(world, [&] { return world.hasArrived(a); }, 60 * 10, [&] {
            ++frame;
            const float y = world.yaw(a);
            EXPECT_LE(std::abs(y - last), 90 * kFrame + 1e-3f);
            if (turned < 0 && std::abs(y - c.finalYaw) < 0.5f) turned = frame;
            last = y;
        });
        // The last steps aim at the goal point itself, so the final facing may be a little off axis.
        EXPECT_NEAR(world.yaw(a), c.finalYaw, 1.0f);
        // A quarter turn at 90 degrees per second: a second of frames, and one more to get moving.
        EXPECT_NEAR(turned, 61, 2);
    }
}

TEST(NavWorldMotion, CrossesTileBorders) {
    NavBakeParams tiled = navtest::testParams();
    tiled.tileSize = 32;
    auto mesh = navtest::bake(navtest::course(60, 12), tiled);
    ASSERT_NE(mesh, nullptr);
    ASSERT_GE(mesh->tileCount(), 50);
    NavWorld world(mesh);
    NavAgentId a = world.addAgent({-27, 0, -27});
    ASSERT_NE(a, kNoNavAgent);
    ASSERT_TRUE(world.setDestination(a, {27, 0, 27}));
    world.update(kFrame);
    EXPECT_GT(world.remainingDistance(a), 76.0f);  // at least the straight diagonal
    EXPECT_NE(runUntil(world, [&] { return world.hasArrived(a); }, 60 * 60), -1);
}

TEST(NavWorldMotion, PushedAwayAfterArrivalWalksBack) {
    auto mesh = navtest::bake(navtest::flatGround(14));
    ASSERT_NE(mesh, nullptr);
    NavWorld world(mesh);
    NavAgentId a = world.addAgent({0, 0, 0});
    ASSERT_TRUE(world.setDestination(a, {5, 0, 0}));
    ASSERT_NE(runUntil(world, [&] { return world.hasArrived(a); }, 600), -1);
    // An agent dropped onto the same spot: the crowd shoves the two apart.
    NavAgentId intruder = world.addAgent(world.position(a) + glm::vec3(0.05f, 0, 0));
    ASSERT_NE(intruder, kNoNavAgent);
    runUntil(world, [] { return false; }, 10);
    EXPECT_GT(planarDistance(world.position(a), {5, 0, 0}), 0.3f);
    EXPECT_FALSE(world.hasArrived(a));
    world.removeAgent(intruder);
    EXPECT_NE(runUntil(world, [&] { return world.hasArrived(a); }, 60 * 10), -1);
    EXPECT_LE(planarDistance(world.position(a), {5, 0, 0}), 0.05f + 1e-4f);
}

}  // namespace cr
