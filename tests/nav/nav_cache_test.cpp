/*
 * Exercises bakeOrLoad, which names a cache file after the content hash of input and parameters,
 * loads it when it is intact, and otherwise bakes and may store the result. Storing depends on the
 * threshold in NavCacheOptions, which is set against how long the bake took; a damaged file is
 * replaced regardless. The tests compare the flags, path and hash in the result with the files
 * found on disk.
 */
#include "engine/nav/backend/nav_cache.h"
#include "engine/nav/backend/nav_query.h"
#include "engine/core/log.h"
#include "tests/nav/nav_fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>

#include <unistd.h>

namespace cr {

namespace fs = std::filesystem;

namespace {

// gtest builds a new fixture for each test, so changes to input or params never leak into the next
// one.
class NavCache : public ::testing::Test {
protected:
    void SetUp() override {
        installLog(true);
        // Process id and test name keep parallel runs out of each other's files. The folder is
        // only removed here, not created, so bakeOrLoad has to create it when it first stores.
        dir = fs::temp_directory_path() /
              ("cr-nav-cache-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A file that cannot be opened reads as an empty vector, not as an error.
    std::vector<unsigned char> readAll(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    // The stream is flushed and closed on return, so the next bakeOrLoad sees the whole file.
    void writeAll(const fs::path& p, const std::vector<unsigned char>& bytes) {
        std::ofstream f(p, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    fs::path dir;
    NavBakeInput input = navtest::groundWithBox(12, 0, 0, 2, 2);
    NavBakeParams params = navtest::testParams();
    // Threshold zero: every successful bake counts as slow enough to store.
    NavCacheOptions always{0.0};
};

}  // namespace

TEST_F(NavCache, FileNameIsMadeFromTheHashAlone) {
    EXPECT_EQ(navCacheFileName(0x0123456789abcdefull), "navmesh-0123456789abcdef.bin");
    EXPECT_EQ(navCacheFileName(0), "navmesh-0000000000000000.bin");
}

TEST_F(NavCache, HashFollowsContentAndParamsButNotThreads) {
    // Each variant copies the base and changes one thing. Threads stay out of the hash because
    // their number does not alter the baked tiles. A shift of 0.001, far below a cell, still
    // counts: the hash covers the exact vertices, not the voxels they fall into.
    const std::uint64_t base = navContentHash(input, params);
    EXPECT_EQ(navContentHash(input, params), base);
    NavBakeParams threads = params;
    threads.threads = 3;
    EXPECT_EQ(navContentHash(input, threads), base);
    NavBakeParams radius = params;
    radius.agentRadius = 0.5f;
    EXPECT_NE(navContentHash(input, radius), base);
    NavBakeInput moved = input;
    moved.vertices[0].x += 0.001f;
    EXPECT_NE(navContentHash(moved, params), base);
    NavBakeInput flag = input;
    flag.triangleWalkable[0] = 0;
    EXPECT_NE(navContentHash(flag, params), base);
    NavBakeInput volume = input;
    volume.carveVolumes[0].maxY += 1;
    EXPECT_NE(navContentHash(volume, params), base);
}

TEST_F(NavCache, SecondBakeLoadsTheStoredFile) {
    NavBakeOrLoadResult first = bakeOrLoad(input, params, dir, always);
    ASSERT_NE(first.mesh, nullptr) << first.error;
    EXPECT_FALSE(first.loadedFromCache);
    EXPECT_TRUE(first.storedToCache);
    EXPECT_EQ(first.cacheFile, dir / navCacheFileName(first.hash));
    EXPECT_TRUE(std::regex_match(first.cacheFile.filename().string(),
                                 std::regex("navmesh-[0-9a-f]{16}\\.bin")));
    ASSERT_TRUE(fs::is_regular_file(first.cacheFile));
    // No temporary file may stay behind once the store is done.
    EXPECT_FALSE(fs::exists(first.cacheFile.string() + ".tmp"));

    NavBakeOrLoadResult second = bakeOrLoad(input, params, dir, always);
    ASSERT_NE(second.mesh, nullptr);
    EXPECT_TRUE(second.loadedFromCache);
    EXPECT_FALSE(second.storedToCache);
    EXPECT_EQ(second.hash, first.hash);
    EXPECT_EQ(second.mesh->polygonCount(), first.mesh->polygonCount());
    auto ta = first.mesh->tiles(), tb = second.mesh->tiles();
    ASSERT_EQ(ta.size(), tb.size());
    for (std::size_t i = 0; i < ta.size(); ++i) EXPECT_EQ(ta[i].bytes, tb[i].bytes);
    // The loaded mesh answers like the baked one.
    NavPath pa = NavQuery(first.mesh).findPath({-8, 0, 0}, {8, 0, 0});
    NavPath pb = NavQuery(second.mesh).findPath({-8, 0, 0}, {8, 0, 0});
    EXPECT_TRUE(pb.complete);
    EXPECT_FLOAT_EQ(pa.length, pb.length);
}

TEST_F(NavCache, QuickBakesAreNotStored) {
    NavBakeOrLoadResult r = bakeOrLoad(input, params, dir, NavCacheOptions{1e9});
    ASSERT_NE(r.mesh, nullptr);
    EXPECT_FALSE(r.storedToCache);
    EXPECT_FALSE(fs::exists(r.cacheFile));
}

TEST_F(NavCache, NoDirectoryMeansNoCache) {
    // An empty path switches off both loading and storing, even with a zero threshold.
    NavBakeOrLoadResult r = bakeOrLoad(input, params, fs::path(), always);
    ASSERT_NE(r.mesh, nullptr);
    EXPECT_FALSE(r.storedToCache);
    EXPECT_FALSE(r.loadedFromCache);
    EXPECT_TRUE(r.cacheFile.empty());
}

TEST_F(NavCache, OtherParamsUseAnotherFile) {
    NavBakeOrLoadResult a = bakeOrLoad(input, params, dir, always);
    NavBakeParams other = params;
    other.agentRadius = 0.3f;
    NavBakeOrLoadResult b = bakeOrLoad(input, other, dir, always);
    EXPECT_NE(a.cacheFile, b.cacheFile);
    EXPECT_FALSE(b.loadedFromCache);
}

TEST_F(NavCache, DamagedFileIsIgnoredRebakedAndReplaced) {
    using Bytes = std::vector<unsigned char>;
    struct Case { const char* what; std::function<void(Bytes&)> damage; };
    // Between them these break the length (empty, cut short, one byte too long), the start of the
    // file and the tile data. XOR with a non-zero value always changes the byte, and one flipped
    // bit at offset 16 must be enough to reject the file.
    const Case cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }},
        {"half", [](Bytes& b) { b.resize(b.size() / 2); }},
        {"header only", [](Bytes& b) { b.resize(40); }},
        {"byte flipped in a tile", [](Bytes& b) { b[b.size() - 10] ^= 0x5a; }},
        {"magic", [](Bytes& b) { b[0] = 'X'; }},
        {"stored hash", [](Bytes& b) { b[16] ^= 1; }},
        {"padded", [](Bytes& b) { b.push_back(0); }},
        {"garbage", [](Bytes& b) { for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<unsigned char>(i * 131 + 7); }},
    };
    NavBakeOrLoadResult good = bakeOrLoad(input, params, dir, always);
    ASSERT_TRUE(good.storedToCache);
    // Each case damages a copy of these good bytes, so no damage carries over to the next.
    const Bytes original = readAll(good.cacheFile);
    for (const auto& c : cases) {
        Bytes bad = original;
        c.damage(bad);
        writeAll(good.cacheFile, bad);
        logCapture().clear();
        // A long threshold: the damaged file is replaced however quick the bake is.
        NavBakeOrLoadResult r = bakeOrLoad(input, params, dir, NavCacheOptions{1e9});
        ASSERT_NE(r.mesh, nullptr) << c.what;
        EXPECT_FALSE(r.loadedFromCache) << c.what;
        EXPECT_TRUE(r.storedToCache) << c.what;
        EXPECT_GT(r.mesh->polygonCount(), 0) << c.what;
        EXPECT_TRUE(logCapture().contains("navmesh cache file")) << c.what;
        // The rebake must restore the file byte for byte, so nothing that varies between runs,
        // such as a time, may be written into it.
        EXPECT_EQ(readAll(good.cacheFile), original) << c.what;
        NavBakeOrLoadResult again = bakeOrLoad(input, params, dir, always);
        EXPECT_TRUE(again.loadedFromCache) << c.what;
    }
}

TEST_F(NavCache, FailedBakeReportsTheErrorAndStoresNothing) {
    NavBakeParams bad = params;
    // Fails parameter validation; the error of the bake has to come through with the field's name
    // in it.
    bad.cellSize = 0;
    NavBakeOrLoadResult r = bakeOrLoad(input, bad, dir, always);
    EXPECT_EQ(r.mesh, nullptr);
    EXPECT_NE(r.error.find("cellSize"), std::string::npos);
    EXPECT_FALSE(r.storedToCache);
    EXPECT_FALSE(fs::exists(r.cacheFile));
}

}  // namespace cr
