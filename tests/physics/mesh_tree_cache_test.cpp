// The collision trees of big static meshes: built once, read back by a later world with the same
// answers, never read for other content, and a damaged file is logged, rebuilt and replaced.
#include "engine/core/content_hash.h"
#include "engine/core/log.h"
#include "engine/physics/backend/mesh_tree_cache.h"
#include "engine/physics/backend/physics_world.h"

#include <BulletCollision/BroadphaseCollision/btQuantizedBvh.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include <unistd.h>

namespace cr::phys {

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// Rolling ground, `cells` × `cells` quads over 80 × 80 world units.
MeshShape rollingGround(int cells, float bump = 0.0f) {
    // Vertices go in row by row along z, so `cells` quads a side need (cells + 1)² of them. For 40
    // cells that is 41 × 41 = 1,681 points, 2 units apart.
    MeshShape m;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            const float wx = -40.0f + 80.0f * x / cells, wz = -40.0f + 80.0f * z / cells;
            m.vertices.emplace_back(wx, 2.0f * std::sin(wx * 0.2f) * std::cos(wz * 0.15f) + bump, wz);
        }
    // Matches the push order above: with 40 cells, x 3 on row 2 is 2 * 41 + 3 = 85. Change the
    // loops and this must change with them.
    const auto at = [&](int x, int z) { return static_cast<std::uint32_t>(z * (cells + 1) + x); };
    // Both triangles of a quad are wound so that their right-hand normal points up (+y), toward
    // the rays that probe the ground from above. 40 cells give 40 × 40 × 2 = 3,200 triangles.
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x)
            m.indices.insert(m.indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z), at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
    return m;
}

// Gives each test a cache folder of its own and the helpers to fill, read and damage it. Worlds
// made by worldWith() share nothing but that folder, so a tree loaded by one of them must have
// come from a file another one left there.
class MeshTreeCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        installLog(true);
        // The process id and the test's name keep test processes that run side by side out of each
        // other's folders. What an earlier run left under the same name is removed, or the first
        // world would load instead of store.
        dir = fs::temp_directory_path() / ("cr-bvh-cache-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A fresh world with the ground as its one static collider, the cache in `dir`.
    std::unique_ptr<PhysicsWorld> worldWith(const MeshShape& ground) {
        auto w = std::make_unique<PhysicsWorld>();
        // The second value is the smallest triangle count worth caching; 1 lets the 3,200
        // triangles in, which the default floor would turn away. The cache is set before the
        // collider is made, since making the collider is what reads or builds the tree.
        w->setMeshTreeCache({dir, 1});
        ColliderDesc d;
        d.shape = ground;
        EXPECT_TRUE(w->createCollider(d));
        return w;
    }
    // Iterating a folder that does not exist throws, so a cache that never wrote anything is
    // reported as an empty list. The order of the entries is unspecified; the tests take the first
    // one only after checking that there is exactly one.
    std::vector<fs::path> files() const {
        std::vector<fs::path> out;
        if (fs::exists(dir))
            for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path());
        return out;
    }
    // Stream buffer iterators hand over the raw bytes, where formatted reading would skip those
    // that look like white space. A file that cannot be opened gives an empty result.
    static Bytes readAll(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    // Truncating matters when the new content is shorter: no tail of the old file may remain. The
    // stream closes on return, so the bytes are written out before the next world opens the file.
    static void writeAll(const fs::path& p, const Bytes& b) {
        std::ofstream f(p, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    // Where rays straight down hit the ground, on a grid.
    static std::vector<std::optional<RayHit>> probe(const PhysicsWorld& w) {
        std::vector<std::optional<RayHit>> hits;
        // 22 values of x by 20 of z make 440 rays, all within the ±40 of the ground. Steps of 3.7
        // and 4.1 do not line up with the 2-unit cells, so the rays land at varied spots in the
        // triangles. From y 10 a length of 30 reaches y -20, well below the lowest dip near -2.
        for (float x = -39.5f; x < 40; x += 3.7f)
            for (float z = -39.5f; z < 40; z += 4.1f) hits.push_back(w.rayCast({x, 10, z}, {0, -1, 0}, 30));
        return hits;
    }
    // Compares exactly, with no tolerance: the same triangle hit by the same ray must give the
    // same floats, whichever way the tree came about. A ray that misses in both worlds fails too,
    // as each one is expected to find ground. An ASSERT here leaves only this helper, not the
    // calling test.
    static void expectSameHits(const std::vector<std::optional<RayHit>>& a, const std::vector<std::optional<RayHit>>& b) {
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            ASSERT_TRUE(a[i] && b[i]) << "ray " << i;
            EXPECT_EQ(a[i]->point, b[i]->point) << "ray " << i;
            EXPECT_EQ(a[i]->normal, b[i]->normal) << "ray " << i;
        }
    }

    fs::path dir;
    // Below the default floor of 4,096 triangles, which the last test relies on.
    const MeshShape ground = rollingGround(40);  // 3,200 triangles
};

}  // namespace

TEST_F(MeshTreeCacheTest, ATreeIsStoredOnceAndReadBackWithTheSameAnswers) {
    auto first = worldWith(ground);
    EXPECT_EQ(first->meshTreeCacheCounts().stored, 1);
    EXPECT_EQ(first->meshTreeCacheCounts().loaded, 0);
    ASSERT_EQ(files().size(), 1u);
    EXPECT_EQ(files()[0].filename().string().substr(0, 4), "bvh-");
    EXPECT_EQ(files()[0].filename().string().size(), 4u + 16 + 4);

    // The first world is still alive, so the file must be complete once the collider exists, not
    // only after the world is gone.
    auto second = worldWith(ground);
    EXPECT_EQ(second->meshTreeCacheCounts().loaded, 1);
    EXPECT_EQ(second->meshTreeCacheCounts().stored, 0);
    EXPECT_EQ(files().size(), 1u);
    expectSameHits(probe(*first), probe(*second));
    // The read tree carries a body as the built one does.
    for (PhysicsWorld* w : {first.get(), second.get()}) {
        BodyDesc bd;
        bd.pose.position = {3.1f, 6, -7.3f};
        bd.mass = 1;
        const BodyId ball = w->createBody(bd);
        ColliderDesc cd;
        cd.shape = SphereShape{0.5f};
        cd.body = ball;
        w->createCollider(cd);
        // 150 steps of 0.02 s are 3 s. The fall from y 6 takes about one, which leaves the rest
        // for contact with the ground, where the tree is in use at every step.
        for (int i = 0; i < 150; ++i) w->step(0.02f);
    }
    // Both worlds simulate the same: the last bodies made are the balls.
    const auto hitA = first->rayCast({3.1f, 20, -7.3f}, {0, -1, 0}, 40);
    const auto hitB = second->rayCast({3.1f, 20, -7.3f}, {0, -1, 0}, 40);
    ASSERT_TRUE(hitA && hitB);
    EXPECT_EQ(hitA->point, hitB->point);
}

TEST_F(MeshTreeCacheTest, OtherContentNeverReadsAStaleTree) {
    // Works out the file a mesh is cached under from its flattened coordinates and indices, so the
    // test can look for one mesh's file and overwrite it on purpose.
    const auto fileOf = [&](const MeshShape& m) {
        std::vector<float> v;
        for (const auto& p : m.vertices) v.insert(v.end(), {p.x, p.y, p.z});
        return dir / meshTreeFileName(meshTreeKey(v, std::vector<int>(m.indices.begin(), m.indices.end())));
    };
    auto old = worldWith(ground);
    ASSERT_TRUE(fs::exists(fileOf(ground)));
    // One corner raised a little: another mesh, another key, a tree of its own.
    MeshShape moved = ground;
    // Index 820 is 20 * 41 + 0: row 20, column 0, the point at x -40, z 0. Vertex and triangle
    // counts stay the same, so the content alone tells the two meshes apart.
    moved.vertices[820].y += 0.25f;
    // With equal names the copy made further down would put a file over itself and prove nothing.
    ASSERT_NE(fileOf(moved), fileOf(ground));
    auto fresh = worldWith(moved);
    EXPECT_EQ(fresh->meshTreeCacheCounts().loaded, 0);
    EXPECT_EQ(fresh->meshTreeCacheCounts().stored, 1);
    EXPECT_EQ(files().size(), 2u);
    // The old tree put under the new mesh's name is refused and replaced.
    writeAll(fileOf(moved), readAll(fileOf(ground)));
    // Cleared so that the message looked for below can only come from the next world.
    logCapture().clear();
    auto again = worldWith(moved);
    // Both meshes have 3,200 triangles, so a matching count is not enough to have a tree accepted.
    EXPECT_EQ(again->meshTreeCacheCounts().rejected, 1);
    EXPECT_EQ(again->meshTreeCacheCounts().loaded, 0);
    EXPECT_TRUE(logCapture().contains("ignored (made for another mesh)"));
    expectSameHits(probe(*fresh), probe(*again));
    // Loading now works, which shows that the refused file was overwritten by the rebuilt tree and
    // not merely skipped.
    EXPECT_EQ(worldWith(moved)->meshTreeCacheCounts().loaded, 1);
}

TEST_F(MeshTreeCacheTest, ADamagedFileIsLoggedRebuiltAndReplaced) {
    { auto w = worldWith(ground); }
    ASSERT_EQ(files().size(), 1u);
    const fs::path file = files()[0];
    // Each case damages a fresh copy of these bytes, so no damage carries over to the next one.
    const Bytes good = readAll(file);
    constexpr std::size_t kHeader = 48;
    // The checksum sits in bytes 40 to 47 and covers what follows the 48-byte header. Renewing it
    // lets a damaged tree get past that check, so the checks of the nodes themselves are the ones
    // put to work.
    const auto resum = [](Bytes& b) {
        const std::uint64_t sum = fnv1a64(b.data() + 48, b.size() - 48);
        std::memcpy(b.data() + 40, &sum, 8);
    };
    // The first node (the root) made a leaf that names a triangle past the mesh's last.
    const std::size_t rootAt = kHeader + sizeof(btQuantizedBvh);
    struct Case { const char* what; std::function<void(Bytes&)> damage; const char* why; };
    // `why` is the reason expected in the log, so a case passes only if the right check catches
    // it. Changes within the header leave the checksum valid, because it covers only the bytes
    // after it.
    const Case cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }, "shorter than its header"},
        {"half", [](Bytes& b) { b.resize(b.size() / 2); }, "truncated or padded"},
        {"padded", [](Bytes& b) { b.push_back(0); }, "truncated or padded"},
        {"magic", [](Bytes& b) { b[0] = 'X'; }, "not a collision tree file"},
        {"file version", [](Bytes& b) { b[8] ^= 1; }, "written by another version"},
        {"Bullet version", [](Bytes& b) { b[12] ^= 1; }, "written by another version"},
        {"triangle count", [](Bytes& b) { b[32] ^= 1; }, "made for another mesh"},
        {"a byte of the tree", [](Bytes& b) { b[b.size() - 9] ^= 0x5a; }, "checksum mismatch"},
        {"a leaf past the mesh", [&](Bytes& b) {
             // A node is 16 bytes: 12 of quantized bounds, then an int that names a triangle when
             // it is not negative. 0x000FFFFF is triangle 1,048,575, while the mesh ends at 3,199.
             const std::int32_t leaf = 0x000FFFFF;
             std::memcpy(b.data() + rootAt + 12, &leaf, 4);
             resum(b);
         }, "a leaf names a triangle the mesh does not have"},
        {"a jump past the tree", [&](Bytes& b) {
             // A negative value marks an inner node and holds, negated, how many nodes to skip
             // when its box is missed. Here that is 134,217,727, in a tree of 3,200 leaves.
             const std::int32_t escape = -0x7FFFFFF;
             std::memcpy(b.data() + rootAt + 12, &escape, 4);
             resum(b);
         }, "a node jumps outside the tree"},
    };
    for (const auto& c : cases) {
        Bytes bad = good;
        c.damage(bad);
        writeAll(file, bad);
        logCapture().clear();
        auto w = worldWith(ground);
        EXPECT_EQ(w->meshTreeCacheCounts().rejected, 1) << c.what;
        EXPECT_EQ(w->meshTreeCacheCounts().loaded, 0) << c.what;
        // The counts belong to one world and so start at zero each round: one file refused, none
        // loaded, the rebuilt tree stored once.
        EXPECT_EQ(w->meshTreeCacheCounts().stored, 1) << c.what;
        EXPECT_TRUE(logCapture().contains(std::string("ignored (") + c.why + ")")) << c.what;
        ASSERT_TRUE(w->rayCast({0, 10, 0}, {0, -1, 0}, 30)) << c.what;
        // Replaced: the next world reads it.
        EXPECT_EQ(worldWith(ground)->meshTreeCacheCounts().loaded, 1) << c.what;
    }
}

TEST_F(MeshTreeCacheTest, SmallMeshesAndNoFolderStoreNothing) {
    PhysicsWorld w;
    ColliderDesc d;
    d.shape = ground;
    // 3,200 triangles are under that floor, so the collider is made without touching the folder.
    w.setMeshTreeCache({dir});  // the default floor of 4,096 triangles
    EXPECT_TRUE(w.createCollider(d));
    // With no folder set, the same mesh must still become a collider in the same world.
    w.setMeshTreeCache({});
    EXPECT_TRUE(w.createCollider(d));
    EXPECT_EQ(w.meshTreeCacheCounts().stored + w.meshTreeCacheCounts().loaded, 0);
    EXPECT_TRUE(files().empty());
}

}  // namespace cr::phys
