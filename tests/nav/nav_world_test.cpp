/*
 * Drives NavWorld on small baked meshes to pin down how agents are added, removed, sent, warped
 * and stopped. Each test builds its own world over a mesh and works through agent ids.
 * setDestination records a goal, and the next update with a positive time step finds the path and
 * starts moving the agent, so tests step the world before they look at a route. A goal already
 * within the stopping distance is the exception and counts as arrived at once. runUntil steps
 * until its condition holds and gives -1 if the frame limit comes first; a condition that is
 * constantly false just runs that many frames.
 */
#include "engine/nav/backend/nav_world.h"
#include "tests/nav/nav_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cr {

using navtest::kFrame;
using navtest::runUntil;

namespace {

class NavWorldTest : public ::testing::Test {
protected:
    // Baked anew for each test, since gtest makes a fixture object per test. The box covers x and
    // z from -2 to 2. A failed bake leaves null, which is why the tests assert on the mesh before
    // using it.
    std::shared_ptr<NavMesh> mesh = navtest::bake(navtest::groundWithBox(12, 0, 0, 2, 2));
};

}  // namespace

TEST_F(NavWorldTest, AgentsSnapOntoTheMeshWhenAdded) {
    ASSERT_NE(mesh, nullptr);
    NavWorld world(mesh);
    // The start is 1.5 above the floor and is pulled straight down: y becomes 0 and x stays. From
    // 20 above, further down, no mesh is in reach.
    NavAgentId a = world.addAgent({-6, 1.5f, 3});
    ASSERT_NE(a, kNoNavAgent);
    EXPECT_NEAR(world.position(a).y, 0, 1e-4f);
    EXPECT_NEAR(world.position(a).x, -6, 1e-4f);
    EXPECT_EQ(world.agentCount(), 1);
    EXPECT_EQ(world.addAgent({60, 0, 0}), kNoNavAgent);    // no mesh near
    EXPECT_EQ(world.addAgent({-6, 20, 3}), kNoNavAgent);   // far above it
    // The two refused adds must not have used up a place.
    EXPECT_EQ(world.agentCount(), 1);
    EXPECT_EQ(world.pathStatus(a), NavPathStatus::None);
    // Without a destination the distance is 0, while a pending path gives infinity, so 0 alone
    // does not mean arrival.
    EXPECT_EQ(world.remainingDistance(a), 0);
    EXPECT_FALSE(world.pathPending(a));
}

TEST_F(NavWorldTest, HoldsAtLeast512Agents) {
    ASSERT_NE(mesh, nullptr);
    NavWorld world(mesh);
    ASSERT_EQ(world.capacity(), 512);
    std::vector<NavAgentId> ids;
    for (int i = 0; i < 512; ++i) {
        // Fills 16 rows of 32, x from -11 to 10.7 and z from -11 to -0.5. The last three rows
        // cross the box's footprint, and agents there must still get a place.
        const float x = -11 + (i % 32) * 0.7f, z = -11 + (i / 32) * 0.7f;
        NavAgentId id = world.addAgent({x, 0, z});
        ASSERT_NE(id, kNoNavAgent) << i;
        ids.push_back(id);
    }
    EXPECT_EQ(world.agentCount(), 512);
    // No agent stands near this point, so the refusal comes from the full crowd. The same point is
    // accepted at the end, once a removal has freed a place.
    EXPECT_EQ(world.addAgent({5, 0, 5}), kNoNavAgent);
    for (std::size_t i = 0; i < ids.size(); i += 7) EXPECT_TRUE(world.setDestination(ids[i], {8, 0, 8}));
    world.update(kFrame);
    EXPECT_TRUE(world.removeAgent(ids[10]));
    EXPECT_NE(world.addAgent({5, 0, 5}), kNoNavAgent);
}

TEST_F(NavWorldTest, RemovedAgentIdGoesStaleEvenWhenTheSlotIsReused) {
    ASSERT_NE(mesh, nullptr);
    NavWorld world(mesh);
    NavAgentId a = world.addAgent({-6, 0, 6});
    ASSERT_TRUE(world.removeAgent(a));
    EXPECT_FALSE(world.removeAgent(a));
    NavAgentId b = world.addAgent({6, 0, 6});
    ASSERT_NE(b, kNoNavAgent);
    // An id has to differ even if the slot is the same, or an old holder would go on steering the
    // new agent.
    EXPECT_NE(a, b);
    EXPECT_FALSE(world.contains(a));
    EXPECT_TRUE(world.contains(b));
    EXPECT_FALSE(world.setDestination(a, {0, 0, 8}));
    EXPECT_FALSE(world.warp(a, {0, 0, 8}));
    // A stale id reads as the origin, which is also a valid position; contains tells the two
    // apart.
    EXPECT_EQ(world.position(a), glm::vec3(0));
    EXPECT_NEAR(world.position(b).x, 6, 1e-4f);
    EXPECT_FALSE(world.contains(kNoNavAgent));
}

TEST_F(NavWorldTest, RemovedAgentNeitherMovesNorSteersOthers) {
    ASSERT_NE(mesh, nullptr);
    // The walker's route passes straight through where the removed agent stood.
    NavWorld withRemoved(mesh), alone(mesh);
    NavAgentId w1 = withRemoved.addAgent({-8, 0, 6});
    NavAgentId blocker = withRemoved.addAgent({0, 0, 6});
    NavAgentId w2 = alone.addAgent({-8, 0, 6});
    // The blocker gets a route and one update before it goes, so it is removed while under way and
    // not merely idle.
    ASSERT_TRUE(withRemoved.setDestination(blocker, {8, 0, -8}));
    withRemoved.update(kFrame);
    ASSERT_TRUE(withRemoved.removeAgent(blocker));
    // Keeps both worlds at the same number of updates, which the exact comparison below relies on.
    alone.update(kFrame);
    ASSERT_TRUE(withRemoved.setDestination(w1, {8, 0, 6}));
    ASSERT_TRUE(alone.setDestination(w2, {8, 0, 6}));
    for (int f = 0; f < 300; ++f) {
        withRemoved.update(kFrame);
        alone.update(kFrame);
        // Compared exactly, without a tolerance, so even the slightest steering by the removed
        // agent shows.
        ASSERT_EQ(withRemoved.position(w1), alone.position(w2)) << "frame " << f;
    }
    EXPECT_TRUE(alone.hasArrived(w2));
    EXPECT_EQ(withRemoved.agentCount(), 1);
}

TEST_F(NavWorldTest, OffMeshDestinationFailsAndChangesNothing) {
    ASSERT_NE(mesh, nullptr);
    NavWorld world(mesh);
    NavAgentId a = world.addAgent({-6, 0, 6});
    EXPECT_FALSE(world.setDestination(a, {50, 0, 50}));
    EXPECT_FALSE(world.setDestination(a, {5, 10, 5}));  // high above the floor
    EXPECT_FALSE(world.destination(a));
    EXPECT_EQ(world.pathStatus(a), NavPathStatus::None);
    world.update(kFrame);
    EXPECT_EQ(world.velocity(a), glm::vec3(0));

    ASSERT_TRUE(world.setDestination(a, {6, 0, 6}));
    world.update(kFrame);
    // The same failure while under way: the earlier goal at x 6 and its complete path must
    // survive, and the agent still gets there.
    EXPECT_FALSE(world.setDestination(a, {50, 0, 50}));
    ASSERT_TRUE(world.destination(a));
    EXPECT_NEAR(world.destination(a)->x, 6, 1e-4f);
    EXPECT_EQ(world.pathStatus(a), NavPathStatus::Complete);
    EXPECT_NE(runUntil(world, [&] { return world.hasArrived(a); }, 600), -1);
}

TEST_F(NavWorldTest, PathIsPendingUntilTheNextUpdate) {
    ASSERT_NE(mesh, nullptr);
    NavWorld world(mesh);
    NavAgentId a = world.addAgent({-8, 0, 0});
    ASSERT_TRUE(world.setDestination(a, {8, 0.3f, 0}));
    EXPECT_TRUE(world.pathPending(a));
    EXPECT_EQ(world.pathStatus(a), NavPathStatus::Pending);
    // Infinite while the length is unknown, so a check for a short remaining distance cannot pass
    // too early.
    EXPECT_TRUE(std::isinf(world.remainingDistance(a)));
    world.update(kFrame);
    EXPECT_FALSE(world.pathPending(a));
    EXPECT_EQ(world.pathStatus(a), NavPathStatus::Complete);
    EXPECT_NEAR(world.destination(a)->y, 0, 1e-4f);  // snapped onto the floor
    // Along the corridor around the box, not the straight 16.
    EXPECT_NEAR(world.remainingDistance(a), 16.99f, 0.45f);
}

TEST_F(NavWorldTest, UnreachableDestinationGivesAPartialPathToTheNearestPoint) {
    NavBakeInput in = navtest::flatGround(10);
    // The first ground ends at x 10 and this one starts at 20, so no path joins them. The goal
    // still lies on the mesh, so setDestination accepts it and only the path falls short.
    in.addGround({20, -3}, {26, 3}, 0);
    auto twoParts = navtest::bake(in);
    ASSERT_NE(twoParts, nullptr);
    NavWorld world(twoParts);
    NavAgentId a = world.addAgent({0, 0, 0});
    ASSERT_TRUE(world.setDestination(a, {23, 0, 0}));
    runUntil(world, [] { return false; }, 400);
    EXPECT_EQ(world.pathStatus(a), NavPathStatus::Partial);
    EXPECT_FALSE(world.hasArrived(a));
    const glm::vec3 at = world.position(a);
    EXPECT_GT(at.x, 9.0f);  // on the edge facing the island (the mesh ends at 9.4)
    // What is left of the path plus the gap to the destination: a little over the straight line.
    const float straight = glm::distance(at, *world.destination(a));
    // Standing near 9.4, the agent has about 13.6 left to x 23. The path's remainder alone would
    // be close to 0 and fail here.
    EXPECT_GE(world.remainingDistance(a), straight - 1e-3f);
    EXPECT_LT(world.remainingDistance(a), straight + 0.5f);
}

TEST_F(NavWorldTest, WarpSnapsOntoTheMeshAndReplans) {
    ASSERT_NE(mesh, nullptr);
    NavWorld world(mesh);
    NavAgentId a = world.addAgent({-8, 0, -8});
    ASSERT_TRUE(world.setDestination(a, {8, 0, 8}));
    runUntil(world, [] { return false; }, 30);
    ASSERT_TRUE(world.warp(a, {6, 2.5f, 8}));
    EXPECT_NEAR(world.position(a).x, 6, 1e-4f);
    EXPECT_NEAR(world.position(a).y, 0, 1e-4f);
    EXPECT_EQ(world.velocity(a), glm::vec3(0));
    const glm::vec3 before = world.position(a);
    EXPECT_FALSE(world.warp(a, {60, 0, 60}));
    EXPECT_EQ(world.position(a), before);
    // The goal was set before the warp and is not given again, so the agent must replan by itself
    // for the last 2 units.
    EXPECT_NE(runUntil(world, [&] { return world.hasArrived(a); }, 120), -1);
    EXPECT_NEAR(world.position(a).x, 8, 0.06f);
}

TEST_F(NavWorldTest, StoppedAgentBrakesKeepsItsPathAndResumes) {
    ASSERT_NE(mesh, nullptr);
    NavWorld world(mesh);
    NavAgentParams p;
    p.speed = 4;
    p.acceleration = 10;
    NavAgentId a = world.addAgent({-8, 0, 8}, p);
    ASSERT_TRUE(world.setDestination(a, {8, 0, 8}));
    // Reaching speed 4 at 10 per second squared takes 0.4 s, so the agent is cruising well before
    // these frames are over, with much of its 16 units still ahead.
    runUntil(world, [] { return false; }, 90);
    ASSERT_GT(glm::length(world.velocity(a)), 3.5f);
    world.setStopped(a, true);
    EXPECT_TRUE(world.isStopped(a));
    // Braking from 4 at 10 per second squared takes 0.4 s.
    const int frames = runUntil(world, [&] { return glm::length(world.velocity(a)) < 1e-3f; }, 120);
    ASSERT_NE(frames, -1);
    EXPECT_NEAR(frames * kFrame, 0.4f, 0.1f);
    const glm::vec3 held = world.position(a);
    runUntil(world, [] { return false; }, 60);
    EXPECT_LT(glm::distance(world.position(a), held), 1e-3f);
    EXPECT_EQ(world.pathStatus(a), NavPathStatus::Complete);
    EXPECT_FALSE(world.hasArrived(a));
    // The route runs straight along z 8, so what is left is simply the difference in x.
    EXPECT_NEAR(world.remainingDistance(a), 8 - held.x, 0.05f);
    world.setStopped(a, false);
    // Resuming uses the path that was kept; no new one is requested.
    EXPECT_FALSE(world.pathPending(a));
    EXPECT_NE(runUntil(world, [&] { return world.hasArrived(a); }, 400), -1);
}

TEST_F(NavWorldTest, ZeroOrNegativeTimeMovesNothing) {
    ASSERT_NE(mesh, nullptr);
    NavWorld world(mesh);
    NavAgentId a = world.addAgent({-8, 0, 8});
    ASSERT_TRUE(world.setDestination(a, {8, 0, 8}));
    world.update(0);
    world.update(-1);
    // Still pending: such a step must not even plan the path, let alone move the agent.
    EXPECT_TRUE(world.pathPending(a));
    EXPECT_NEAR(world.position(a).x, -8, 1e-5f);
}

TEST_F(NavWorldTest, DestinationWithinStoppingDistanceArrivesAtOnce) {
    ASSERT_NE(mesh, nullptr);
    NavWorld world(mesh);
    NavAgentParams p;
    p.stoppingDistance = 2;
    NavAgentId a = world.addAgent({-8, 0, 8}, p);
    ASSERT_TRUE(world.setDestination(a, {-6.5f, 0, 8}));
    // The goal is 1.5 away and the stopping distance is 2, so arrival is already settled before an
    // update runs.
    EXPECT_TRUE(world.hasArrived(a));
    EXPECT_FALSE(world.pathPending(a));
    world.update(kFrame);
    EXPECT_NEAR(world.position(a).x, -8, 1e-5f);
    EXPECT_NEAR(world.remainingDistance(a), 1.5f, 1e-3f);
    // Setting the same destination every frame keeps it standing.
    for (int f = 0; f < 120; ++f) {
        // Callers that repeat their goal each frame must not make the agent creep closer.
        ASSERT_TRUE(world.setDestination(a, {-6.5f, 0, 8}));
        world.update(kFrame);
    }
    EXPECT_NEAR(world.position(a).x, -8, 1e-5f);
}

}  // namespace cr
