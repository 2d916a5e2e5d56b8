// The navigation system's side: what a scene marks goes into the bake, meshes are cached and read
// back, mesh surfaces follow their object's pose, and the debug view has the mesh's edges.
#include "engine/core/log.h"
#include "engine/nav/backend/nav_cache.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/nav_scene_input.h"
#include "engine/nav/nav_surface.h"
#include "tests/nav/nav_scene_support.h"

#include <gtest/gtest.h>

namespace cr {

using navscene::NavScene;
using navscene::planar;
using navscene::TempDir;

TEST(NavSceneInput, SurfacesAreFloorOnTopAndObstaclesCarve) {
    NavScene s;
    ASSERT_EQ(s.load("scenes/yard.json"), "");
    NavSceneInput in = gatherNavSceneInput(s.world);
    EXPECT_EQ(in.surfaces, 1);
    EXPECT_EQ(in.obstacles, 1);
    EXPECT_TRUE(in.skipped.empty());
    // The ground box comes first: 8 corners, 12 triangles, of which the top two (and the walls,
    // by their slope) may be floor and the bottom two only block. The rock's box after it only
    // blocks.
    ASSERT_EQ(in.input.vertices.size(), 16u);
    ASSERT_EQ(in.input.triangleCount(), 24u);
    int blocking = 0;
    for (std::size_t t = 0; t < 12; ++t) blocking += in.input.triangleWalkable[t] ? 0 : 1;
    EXPECT_EQ(blocking, 2);
    for (std::size_t t = 12; t < 24; ++t) EXPECT_EQ(in.input.triangleWalkable[t], 0) << "triangle " << t;
    Vec3 lo, hi;
    in.input.bounds(lo, hi);
    EXPECT_NEAR(lo.y, -0.2, 1e-5);
    EXPECT_NEAR(hi.y, 2, 1e-5);
    EXPECT_NEAR(hi.x, 15, 1e-5);
    EXPECT_NEAR(in.input.vertices[0].y, -0.2, 1e-5);
    EXPECT_NEAR(in.input.vertices[7].y, 0, 1e-5);
    ASSERT_EQ(in.input.carveVolumes.size(), 1u);
    EXPECT_NEAR(in.input.carveVolumes[0].minY, 0, 1e-5);
    EXPECT_NEAR(in.input.carveVolumes[0].maxY, 2, 1e-5);

    // Switched off or on an inactive object, a marker is left out.
    s.object("Rock").getComponent<NavObstacle>()->setEnabled(false);
    s.object("Ground").setActive(false);
    NavSceneInput none = gatherNavSceneInput(s.world);
    EXPECT_EQ(none.surfaces, 0);
    EXPECT_EQ(none.obstacles, 0);
    EXPECT_TRUE(none.input.vertices.empty());
}

TEST(NavSceneInput, TheSameContentInAnotherObjectOrderGivesTheSameInputAndKey) {
    // A reloaded scene finds its objects in another order once others have gone (a restarted
    // race); its bake must still hit the cache.
    struct Marker { const char* name; Vec3 at; bool surface; };
    const Marker markers[] = {{"Floor", {0, 0, 0}, true}, {"Deck", {0, 1, 9}, true}, {"RockA", {2, 0, 1}, false},
                              {"RockB", {-3, 0, 2}, false}, {"RockC", {1, 0, -4}, false}};
    const auto build = [&](World& w, const std::vector<int>& order) {
        for (int i : order) {
            SceneObject& o = w.createObject(markers[i].name);
            o.transform().setPosition(markers[i].at);
            if (markers[i].surface) o.addComponent<NavSurface>().size = {10, 0.2f, 10};
            else o.addComponent<NavObstacle>().size = {1, 2, 1};
        }
        return gatherNavSceneInput(w);
    };
    World a, b;
    const NavSceneInput inA = build(a, {0, 1, 2, 3, 4}), inB = build(b, {4, 2, 1, 3, 0});
    EXPECT_EQ(inB.surfaces, 2);
    EXPECT_EQ(inB.obstacles, 3);
    EXPECT_EQ(inA.input.vertices, inB.input.vertices);
    EXPECT_EQ(navContentHash(inA.input, NavBakeParams{}), navContentHash(inB.input, NavBakeParams{}));
}

TEST(NavSceneInput, MirroredSurfacesKeepTheirTopAsFloor) {
    NavBakeInput in;
    addNavSurface(in, TriangleMesh::box({2, 2, 2}), trs({0, 0, 0}, Quat(1, 0, 0, 0), {-1, 1, 1}));
    int blocking = 0;
    for (std::size_t t = 0; t < in.triangleCount(); ++t) {
        if (in.triangleWalkable[t]) continue;
        ++blocking;
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(in.vertices[in.indices[t * 3 + c]].y, -1, 1e-6);
    }
    EXPECT_EQ(blocking, 2);
}

TEST(NavSystem, ABakeIsCachedWhenSlowAndReadBackAfterwards) {
    TempDir cache;
    std::uint64_t hash = 0;
    int polygons = 0;
    {
        NavScene s;
        s.nav.setCacheDirectory(cache.path());
        s.nav.setCacheThreshold(0);  // every bake counts as slow
        ASSERT_EQ(s.load("scenes/yard.json"), "");
        const NavBakeReport& r = s.nav.lastBake();
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_FALSE(r.loadedFromCache);
        EXPECT_TRUE(r.storedToCache);
        EXPECT_EQ(r.cacheFile, cache.path() / navCacheFileName(r.hash));
        EXPECT_TRUE(std::filesystem::is_regular_file(r.cacheFile));
        EXPECT_EQ(cache.fileCount(), 1);
        hash = r.hash;
        polygons = r.polygons;
        EXPECT_GT(polygons, 0);
    }
    {
        NavScene s;
        s.nav.setCacheDirectory(cache.path());
        ASSERT_EQ(s.load("scenes/yard.json"), "");
        const NavBakeReport& r = s.nav.lastBake();
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_TRUE(r.loadedFromCache);
        EXPECT_FALSE(r.storedToCache);
        EXPECT_EQ(r.hash, hash);
        EXPECT_EQ(r.polygons, polygons);
        // The read-back mesh works like the baked one.
        NavAgent& a = s.agent("Runner");
        ASSERT_TRUE(a.setDestination({8, 0, 0.2f}));
        ASSERT_NE(s.tickUntil([&] { return a.hasArrived(); }, 60 * 20), -1);
        // Other content is another key: moved, the rock makes a bake of its own.
        NavAgent& w = s.agent("Walker");
        ASSERT_TRUE(w.setDestination({8, 0, -6}));
        s.object("Rock").transform().setPosition({0, 1, 5});
        s.nav.setCacheThreshold(0);
        ASSERT_TRUE(s.nav.rebake(s.world));
        EXPECT_NE(s.nav.lastBake().hash, hash);
        EXPECT_FALSE(s.nav.lastBake().loadedFromCache);
        EXPECT_EQ(cache.fileCount(), 2);
        // The agents carry on on the new mesh, toward the goals they had.
        EXPECT_EQ(s.nav.crowdCount(), 2);
        EXPECT_TRUE(a.isOnNavMesh());
        EXPECT_LT(planar(w.destination(), {8, 0, -6}), 1e-3f);
        ASSERT_NE(s.tickUntil([&] { return w.hasArrived(); }, 60 * 20), -1);
        EXPECT_LE(planar(s.position("Walker"), {8, 0, -6}), 0.05f + 1e-4f);
    }
}

TEST(NavSystem, AQuickBakeIsNotCachedAndNoDirectoryMeansNoCache) {
    TempDir cache;
    {
        NavScene s;
        s.nav.setCacheDirectory(cache.path());
        s.nav.setCacheThreshold(1e9);
        ASSERT_EQ(s.load("scenes/yard.json"), "");
        EXPECT_TRUE(s.nav.lastBake().ok);
        EXPECT_FALSE(s.nav.lastBake().storedToCache);
        EXPECT_EQ(cache.fileCount(), 0);
    }
    {
        NavScene s;
        s.nav.setCacheThreshold(0);
        ASSERT_EQ(s.load("scenes/yard.json"), "");
        EXPECT_TRUE(s.nav.lastBake().ok);
        EXPECT_FALSE(s.nav.lastBake().storedToCache);
        EXPECT_TRUE(s.nav.lastBake().cacheFile.empty());
    }
}

TEST(NavSystem, AMeshSurfaceFollowsItsObjectsPose) {
    NavScene s;
    ASSERT_EQ(s.load("scenes/deck.json"), "");
    ASSERT_TRUE(s.nav.hasNavMesh()) << s.nav.lastBake().error;
    s.tick();
    NavAgent& g = s.agent("Goat");
    ASSERT_TRUE(g.isOnNavMesh());
    // Deck corners at height 2 in a mesh lifted 1: the floor is at 3.
    EXPECT_NEAR(s.position("Goat").y, 3, 0.1);
    // Scaled 2 along its own x and turned a quarter right, the deck runs 10 each way along z and
    // 5 along x.
    EXPECT_TRUE(g.setDestination({0, 3, 9}));
    EXPECT_FALSE(g.setDestination({9, 3, 0}));
    ASSERT_NE(s.tickUntil([&] { return g.hasArrived(); }, 60 * 10), -1);
    EXPECT_LE(planar(s.position("Goat"), {0, 3, 9}), 0.05f + 1e-4f);
    EXPECT_NEAR(s.position("Goat").y, 3, 0.1);
}

TEST(NavSystem, ABrokenMeshFileFailsTheSceneLoadWhereItIsNamed) {
    NavScene s;
    EXPECT_EQ(s.load("scenes/broken_deck.json"),
              "scenes/broken_deck.json:5:55: meshes/broken.mesh.json:3:21: index 7 points past the last corner "
              "(the mesh has 3)");
    EXPECT_EQ(s.world.findByPath("Deck"), nullptr);
}

TEST(NavSystem, AnUnusableSurfaceIsLeftOutWithAnError) {
    installLog(true);
    logCapture().clear();
    NavScene s;
    ASSERT_EQ(s.load("scenes/field.json"), "");
    SceneObject& bad = s.world.createObject("Bad");
    bad.addComponent<NavSurface>().mesh.asset = std::make_shared<TriangleMesh>();
    ASSERT_TRUE(s.nav.rebake(s.world));
    EXPECT_EQ(s.nav.lastBake().surfaces, 1);
    EXPECT_TRUE(logCapture().contains("NavSurface on 'Bad': a mesh needs at least one triangle"));
}

TEST(NavSystem, DebugLinesShowTheMeshEdges) {
    NavScene s;
    ASSERT_EQ(s.load("scenes/yard.json"), "");
    const auto& lines = s.nav.debugLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.size(), navMeshDebugLines(*s.nav.navMesh()).size());
    // Every line lies on the floor (just above it), none inside the rock's footprint.
    for (const auto& l : lines) {
        EXPECT_NEAR(l.start.y, 0, 0.2);
        const Vec3 mid = (l.start + l.end) * 0.5f;
        EXPECT_FALSE(std::abs(mid.x) < 1.9f && std::abs(mid.z) < 1.9f);
    }
    NavDebugStyle red;
    red.outerEdge = {1, 0, 0, 1};
    const auto recoloured = s.nav.debugLines(red);
    EXPECT_EQ(recoloured.size(), lines.size());
    EXPECT_EQ(&s.nav.debugLines(), &lines);  // kept for the mesh
    ASSERT_EQ(s.load("scenes/bare.json"), "");
    EXPECT_TRUE(s.nav.debugLines().empty());
}

}  // namespace cr
