// An agent's life on its object: switched off and on, paused time, moved by hand, scenes without a
// navmesh, scene loads, and the world and the system going in either order.
#include "engine/assets/assets.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/log.h"
#include "engine/nav/register_nav.h"
#include "tests/nav/nav_scene_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace cr {

using navscene::NavScene;
using navscene::planar;

namespace {

// The two switches an agent can be turned off by: its own enabled flag, or the active flag of the
// object it sits on. The parameterised test below expects the same behaviour from both.
enum class SwitchBy { Enabled, ObjectActive };

void switchAgent(NavScene& s, const std::string& path, SwitchBy by, bool on) {
    if (by == SwitchBy::Enabled) s.agent(path).setEnabled(on);
    else s.object(path).setActive(on);
}

}  // namespace

class NavAgentSwitch : public ::testing::TestWithParam<SwitchBy> {};

TEST_P(NavAgentSwitch, OffItStaysPutOutOfTheCrowdAndOnAgainItCarriesOnFromWhereItsObjectStands) {
    NavScene s;
    ASSERT_EQ(s.load("scenes/yard.json"), "");
    NavAgent& w = s.agent("Walker");
    const Vec3 goal(8, 0, 6);
    ASSERT_TRUE(w.setDestination(goal));
    s.tick(30);
    ASSERT_TRUE(w.isOnNavMesh());
    // The yard brings two agents, Walker and Runner, so the counts below go from 2 to 1 and back.
    ASSERT_EQ(s.nav.crowdCount(), 2);

    switchAgent(s, "Walker", GetParam(), false);
    EXPECT_FALSE(w.isOnNavMesh());
    EXPECT_EQ(s.nav.crowdCount(), 1);
    EXPECT_EQ(w.velocity(), Vec3(0));
    const Vec3 held = s.position("Walker");
    s.tick(60);
    // Compared exactly: a switched-off agent must not write to its object's transform at all, not
    // even by a rounding error.
    EXPECT_EQ(s.position("Walker"), held);
    EXPECT_EQ(s.nav.crowdCount(), 1);

    // Moved while off; switched on it joins there, not where it left the crowd.
    const Vec3 put(-4, 0.5f, 10);
    s.object("Walker").transform().setPosition(put);
    switchAgent(s, "Walker", GetParam(), true);
    // Checked before any tick, so joining the crowd has to happen within the switch itself.
    ASSERT_TRUE(w.isOnNavMesh());
    EXPECT_EQ(s.nav.crowdCount(), 2);
    EXPECT_LT(planar(s.position("Walker"), put), 1e-3f);
    s.tick();
    // One frame at Walker's speed of 2 covers at most 2 / 60 ≈ 0.033 units. A larger jump would
    // mean it was pulled back toward its old place in the crowd.
    EXPECT_LT(planar(s.position("Walker"), put), 2.0f / 60 + 1e-3f);
    // Still bound where it was going.
    EXPECT_LT(planar(w.destination(), goal), 1e-3f);
    // tickUntil gives -1 when the condition is not met within the frame limit, here fifteen
    // seconds of sixty frames.
    ASSERT_NE(s.tickUntil([&] { return w.hasArrived(); }, 60 * 15), -1);
    EXPECT_LE(planar(s.position("Walker"), goal), 0.05f + 1e-4f);
}

// The lambda names the two runs, so a failure shows which switch was used.
INSTANTIATE_TEST_SUITE_P(Ways, NavAgentSwitch, ::testing::Values(SwitchBy::Enabled, SwitchBy::ObjectActive),
                         [](const auto& info) { return info.param == SwitchBy::Enabled ? "Enabled" : "ObjectActive"; });

TEST(NavAgentLife, SwitchedOffBeforeItStartsItNeverJoinsUntilSwitchedOn) {
    NavScene s;
    ASSERT_EQ(s.load("scenes/yard.json"), "");
    NavAgent& r = s.agent("Runner");
    ASSERT_TRUE(r.setDestination({8, 0, 0.2f}));
    // As a spawner does with the chosen animal's agent in its first-run step.
    r.setEnabled(false);
    s.tick(60);
    EXPECT_FALSE(r.isOnNavMesh());
    EXPECT_EQ(s.nav.crowdCount(), 1);
    // Exactly the starting place: it has not been snapped to the floor, since that comes with
    // joining the crowd.
    EXPECT_EQ(s.position("Runner"), Vec3(-8, 0, 0.2f));
    // The goal given before the start is still waiting, neither dropped nor turned into a path.
    EXPECT_TRUE(r.pathPending());
}

TEST(NavAgentLife, TimeScaleZeroFreezesEveryAgent) {
    NavScene s;
    ASSERT_EQ(s.load("scenes/yard.json"), "");
    ASSERT_TRUE(s.agent("Runner").setDestination({8, 0, 0.2f}));
    ASSERT_TRUE(s.agent("Walker").setDestination({8, 0, 6}));
    s.tick(30);
    // World frames go on ticking below; only the scaled time stands still. Both agents are in
    // mid-walk by now, so any leftover motion would show up.
    s.world.time().timeScale = 0;
    const Vec3 runner = s.position("Runner"), walker = s.position("Walker");
    const Quat facing = s.object("Runner").transform().rotation();
    const float left = s.agent("Runner").remainingDistance();
    s.tick(120);
    EXPECT_EQ(s.position("Runner"), runner);
    EXPECT_EQ(s.position("Walker"), walker);
    EXPECT_EQ(s.object("Runner").transform().rotation(), facing);
    // The distance left is checked along with place and facing, so progress along the path may not
    // run on while the object stands still.
    EXPECT_FLOAT_EQ(s.agent("Runner").remainingDistance(), left);
    s.world.time().timeScale = 1;
    s.tick(10);
    // Ten frames at Runner's 3.5 units a second come to about 0.58, so 0.3 leaves room for getting
    // back up to speed.
    EXPECT_GT(glm::distance(s.position("Runner"), runner), 0.3f);
}

TEST(NavAgentLife, MovingTheObjectByHandPutsTheAgentThereAndItCarriesOn) {
    NavScene s;
    ASSERT_EQ(s.load("scenes/yard.json"), "");
    NavAgent& r = s.agent("Runner");
    const Vec3 goal(8, 0, 0.2f);
    ASSERT_TRUE(r.setDestination(goal));
    s.tick(20);
    // A swap of start places, as the spawner does.
    s.object("Runner").transform().setPosition({-8, 0, -8});
    s.tick();
    // The agent has to take over the new place and walk on from there, at most one frame's step of
    // 3.5 / 60 ≈ 0.058 units. Had it kept its own position, the object would have sprung back.
    EXPECT_LT(planar(s.position("Runner"), {-8, 0, -8}), 3.5f / 60 + 1e-3f);
    EXPECT_TRUE(r.isOnNavMesh());
    ASSERT_NE(s.tickUntil([&] { return r.hasArrived(); }, 60 * 20), -1);
    EXPECT_LE(planar(s.position("Runner"), goal), 0.5f + 1e-4f);

    // Turned by hand while standing: it keeps the new facing.
    s.object("Runner").transform().setEulerAngles({0, -90, 0});
    s.tick(10);
    // A yaw of -90 degrees faces -X. The agent has arrived, so it has no direction of travel to
    // turn toward.
    EXPECT_NEAR(s.object("Runner").transform().forward().x, -1, 1e-4);

    // Put where no floor is: it leaves the crowd and stays put; a warp brings it back.
    s.object("Runner").transform().setPosition({50, 0, 0});
    s.tick();
    EXPECT_FALSE(r.isOnNavMesh());
    s.tick(10);
    EXPECT_EQ(s.position("Runner"), Vec3(50, 0, 0));
    // Off the mesh even a reachable goal is refused, because there is no place on the floor to
    // start a path from.
    EXPECT_FALSE(r.setDestination(goal));
    // A warp needs floor near its target too: 40 is past the yard's edge and fails, while the next
    // one lands and drops the 0.3 of height onto the floor.
    EXPECT_FALSE(r.warp({40, 0, 0}));
    EXPECT_TRUE(r.warp({5, 0.3f, -5}));
    EXPECT_TRUE(r.isOnNavMesh());
    EXPECT_LT(planar(s.position("Runner"), {5, 0, -5}), 1e-3f);
    EXPECT_NEAR(s.position("Runner").y, 0, 0.15);
    EXPECT_TRUE(r.setDestination(goal));
}

TEST(NavAgentLife, WithoutANavmeshSetDestinationIsAnErrorLoggedOncePerAgent) {
    installLog(true);
    // The log capture is shared, so lines from earlier tests would upset the counts below.
    logCapture().clear();
    NavScene s;
    ASSERT_EQ(s.load("scenes/bare.json"), "");
    EXPECT_FALSE(s.nav.hasNavMesh());
    EXPECT_TRUE(s.nav.debugLines().empty());
    s.tick();
    NavAgent& fox = s.agent("Fox");
    NavAgent& hare = s.agent("Hare");
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(fox.setDestination({5, 0, 5}));
        EXPECT_FALSE(hare.setDestination({5, 0, 5}));
        s.tick();
    }
    // Six refused calls, three for each agent, leave only two lines: the message is held back per
    // agent, not for the whole system.
    EXPECT_EQ(logCapture().count("setDestination needs a navmesh"), 2);
    EXPECT_EQ(logCapture().count("NavAgent on 'Fox': setDestination needs a navmesh"), 1);
    EXPECT_FALSE(fox.isOnNavMesh());
    EXPECT_FALSE(fox.pathPending());
    EXPECT_EQ(fox.remainingDistance(), 0);
    EXPECT_FALSE(fox.warp({1, 0, 1}));
    EXPECT_EQ(s.position("Fox"), Vec3(0));
    // A world with no navigation system at all says the same.
    World bare;
    // This world never gets a navigation system, so the agent has to cope with having none to ask.
    NavAgent& lone = bare.createObject("Lone").addComponent<NavAgent>();
    bare.tick(navscene::kFrame);
    EXPECT_FALSE(lone.setDestination({1, 0, 1}));
    EXPECT_EQ(logCapture().count("NavAgent on 'Lone': setDestination needs a navmesh"), 1);
}

TEST(NavAgentLife, AnAgentStartingOffTheMeshOrInAFullCrowdStaysOutUntilWarpedOrSwitchedOnAgain) {
    installLog(true);
    logCapture().clear();
    NavScene s;
    NavWorldSettings small;
    // Set before the scene loads. Runner and Walker take two of the three places, which leaves one
    // for Stray to win by its warp.
    small.maxAgents = 3;
    s.nav.setWorldSettings(small);
    ASSERT_EQ(s.load("scenes/yard.json"), "");
    SceneObject& stray = s.world.createObject("Stray");
    stray.transform().setPosition({40, 0, 40});
    NavAgent& a = stray.addComponent<NavAgent>();
    s.tick();
    EXPECT_FALSE(a.isOnNavMesh());
    // Enlisted counts the agents the system knows of, crowd only those walking on the mesh. Stray
    // is in the first and not in the second.
    EXPECT_EQ(s.nav.enlistedCount(), 3);
    EXPECT_EQ(s.nav.crowdCount(), 2);
    EXPECT_EQ(logCapture().count("NavAgent on 'Stray': no navmesh near (40.00, 0.00, 40.00)"), 1);
    // Asked twice on purpose: both calls are refused, but the log gets a single line.
    EXPECT_FALSE(a.setDestination({0, 0, 8}));
    EXPECT_FALSE(a.setDestination({0, 0, 8}));
    EXPECT_EQ(logCapture().count("NavAgent on 'Stray': setDestination on an agent that is not on the navmesh"), 1);
    EXPECT_EQ(s.position("Stray"), Vec3(40, 0, 40));
    // The warp alone brings it into the crowd, with no tick and no switching off and on, and takes
    // the last free place.
    EXPECT_TRUE(a.warp({0, 0, 8}));
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_LT(planar(s.position("Stray"), {0, 0, 8}), 1e-3f);
    EXPECT_TRUE(a.setDestination({6, 0, 8}));

    // The crowd holds three: a fourth waits outside until there is room and it is switched on again.
    NavAgent& late = s.world.createObject("Late").addComponent<NavAgent>();
    // Moved before the tick that starts it, so it is judged at this spot and not at the origin.
    // The log line below shows that the full crowd kept it out, not the place.
    late.transform().setPosition({0, 0, -8});
    s.tick();
    EXPECT_FALSE(late.isOnNavMesh());
    EXPECT_EQ(logCapture().count("NavAgent on 'Late': the crowd is full (3 agents)"), 1);
    // Frees a place. Late then has to be switched off and on, since that is what makes it try to
    // join again.
    s.agent("Runner").setEnabled(false);
    late.setEnabled(false);
    late.setEnabled(true);
    EXPECT_TRUE(late.isOnNavMesh());
    // Walker, Stray and Late; Runner is the one left out.
    EXPECT_EQ(s.nav.crowdCount(), 3);
}

TEST(NavAgentLife, AnAgentThatSurvivesTheLoadJoinsTheNextScenesCrowd) {
    NavScene s;
    ASSERT_EQ(s.load("scenes/yard.json"), "");
    s.tick();
    // Marks Walker to outlive the next load. Runner is not marked and is gone once field.json is
    // in.
    s.world.keepAcrossLoads(s.object("Walker"));
    ASSERT_TRUE(s.agent("Walker").setDestination({8, 0, 6}));
    s.tick(10);
    ASSERT_EQ(s.load("scenes/field.json"), "");
    EXPECT_EQ(s.world.findByPath("Runner"), nullptr);
    NavAgent& w = s.agent("Walker");
    // True straight after the load, without a tick: the surviving agent has been moved over to the
    // new scene's mesh by then.
    EXPECT_TRUE(w.isOnNavMesh());
    EXPECT_EQ(s.nav.crowdCount(), 1);
    // Its tuning comes along; its goal in the old scene does not.
    EXPECT_FLOAT_EQ(w.speed(), 2);
    // The old path ran over a mesh that is no longer there, so a new destination has to be set
    // before it walks again.
    EXPECT_EQ(w.pathStatus(), NavPathStatus::None);
    ASSERT_TRUE(w.setDestination({-20, 0, -20}));
    ASSERT_NE(s.tickUntil([&] { return w.hasArrived(); }, 60 * 30), -1);
    // A scene with no navmesh leaves it out of any crowd, where it stands.
    const Vec3 at = s.position("Walker");
    ASSERT_EQ(s.load("scenes/bare.json"), "");
    EXPECT_FALSE(w.isOnNavMesh());
    s.tick(10);
    EXPECT_EQ(s.position("Walker"), at);
    EXPECT_FALSE(w.setDestination({1, 0, 1}));
    EXPECT_FALSE(w.pathPending());
}

// The world is handed a plain pointer to the system and agents refer to it as well, so each order
// of teardown has its own block.
TEST(NavAgentLife, TheWorldAndTheSystemMayGoInEitherOrder) {
    {
        auto nav = std::make_unique<NavigationSystem>();
        auto world = std::make_unique<World>();
        world->addSystem(nav.get());
        // The types and asset roots are set up only in this block; the second one loads its scene
        // with the same setup.
        registerNavigationTypes();
        Assets::instance().setRoots({navscene::dataDir()});
        ASSERT_EQ(world->scenes().loadNowFile("scenes/yard.json"), "");
        world->tick(navscene::kFrame);
        ASSERT_EQ(nav->crowdCount(), 2);
        world.reset();
        // The system outlives the world here, so the agents must have signed off as they went; a
        // count above zero would mean entries for objects that are gone.
        EXPECT_EQ(nav->enlistedCount(), 0);
        EXPECT_EQ(nav->crowdCount(), 0);
    }
    {
        auto world = std::make_unique<World>();
        auto nav = std::make_unique<NavigationSystem>();
        world->addSystem(nav.get());
        ASSERT_EQ(world->scenes().loadNowFile("scenes/yard.json"), "");
        world->tick(navscene::kFrame);
        NavAgent* a = world->findByPath("Runner")->getComponent<NavAgent>();
        // Has to come before the reset, because the world does not own the system and would be
        // left with a dangling pointer for its next tick.
        world->removeSystem(nav.get());
        nav.reset();
        // The agent outlives its system and must answer as one without a navmesh, not reach for
        // the system that is gone.
        EXPECT_FALSE(a->isOnNavMesh());
        EXPECT_FALSE(a->setDestination({1, 0, 1}));
        // Nothing is checked after this tick; the point is that the world runs on without the
        // system.
        world->tick(navscene::kFrame);
    }
}

}  // namespace cr
