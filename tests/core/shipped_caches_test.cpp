// Shipped caches go into a data folder: only cache-named regular files, never over one the folder
// has, never a half file under a cache name.
#include "engine/assets/shipped_caches.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Makes the parent folders first, since an ofstream creates a file but no directories. The stream
// is a temporary, so the file is flushed and closed before the next statement looks at it.
void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A file that is missing or cannot be opened reads as an empty string, so comparing with non-empty
// text also proves that the file exists.
std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ShippedCaches, OnlyCacheNamesCount) {
    struct Case { const char* name; bool ok; };
    // A good name is a prefix, a dash, sixteen lower-case hex digits and ".bin". The prefix may
    // hold dashes itself, as "a-b" does, but it may not be empty or contain a path.
    const Case cases[] = {
        {"navmesh-0123456789abcdef.bin", true},
        {"bvh-ffffffffffffffff.bin", true},
        {"a-b-0000000000000000.bin", true},
        {"navmesh-0123456789ABCDEF.bin", false},   // upper-case digits are not ours
        {"navmesh-0123456789abcde.bin", false},    // 15 digits
        {"navmesh0123456789abcdef.bin", false},    // no dash before the key
        {"-0123456789abcdef.bin", false},
        {"../x-0123456789abcdef.bin", false},
        {"navmesh-0123456789abcdef.bin.tmp", false},
        {"settings.sqlite", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(cr::isCacheFileName(c.name), c.ok) << c.name;
}

TEST(ShippedCaches, CopiesWhatTheDataFolderLacksAndKeepsWhatItHas) {
    cr::test::TempDir dir("seed");
    const fs::path baked = dir.path() / "baked", data = dir.path() / "data";
    write(baked / "navmesh-cache" / "navmesh-00000000000000aa.bin", "shipped nav");
    write(baked / "collision-cache" / "bvh-00000000000000bb.bin", "shipped tree");
    write(baked / "collision-cache" / "bvh-00000000000000cc.bin", "shipped other tree");
    write(baked / "collision-cache" / "notes.txt", "not a cache file");
    // This folder and the link below carry valid cache names, so the name check alone would let
    // them through. They must be skipped without being counted as failures, which is why failed
    // stays 0.
    fs::create_directories(baked / "collision-cache" / "bvh-00000000000000dd.bin");  // a folder
    fs::create_symlink(baked / "collision-cache" / "notes.txt", baked / "collision-cache" / "bvh-00000000000000ee.bin");
    // Same name as a shipped file but different text, so an overwrite would show when it is read
    // back.
    write(data / "collision-cache" / "bvh-00000000000000cc.bin", "the game's own");

    const cr::SeedCounts first = cr::seedShippedCaches(baked, data);
    EXPECT_EQ(first.copied, 2);
    EXPECT_EQ(first.present, 1);
    EXPECT_EQ(first.failed, 0);
    EXPECT_EQ(read(data / "navmesh-cache" / "navmesh-00000000000000aa.bin"), "shipped nav");
    EXPECT_EQ(read(data / "collision-cache" / "bvh-00000000000000bb.bin"), "shipped tree");
    EXPECT_EQ(read(data / "collision-cache" / "bvh-00000000000000cc.bin"), "the game's own");
    int files = 0;
    for (const auto& e : fs::directory_iterator(data / "collision-cache")) {
        ++files;
        EXPECT_TRUE(cr::isCacheFileName(e.path().filename().string())) << e.path() << ": no temporary or foreign file left";
    }
    // The copied bb and the folder's own cc.
    EXPECT_EQ(files, 2);

    // Now aa, bb and cc are all in place, so each counts as present.
    const cr::SeedCounts again = cr::seedShippedCaches(baked, data);
    EXPECT_EQ(again.copied, 0) << "a later start copies nothing";
    EXPECT_EQ(again.present, 3);
    // Having no shipped folder is a normal case that copies nothing.
    EXPECT_EQ(cr::seedShippedCaches(dir.path() / "nothing-shipped", data).copied, 0);
}

}  // namespace
