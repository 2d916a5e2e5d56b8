#include "engine/core/slab_pool.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace cr;

namespace {

std::uintptr_t address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

TEST(SlabPool, HandsOutBlocksInOrderAndReusesFreedOnes) {
    SlabPool pool(100);
    EXPECT_EQ(pool.blockSize(), 128u) << "rounded up to whole cache lines";
    const std::size_t n = pool.blocksPerSlab() * 2 + 3;
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < n; ++i) {
        blocks.push_back(pool.allocate());
        EXPECT_EQ(address(blocks.back()) % SlabPool::kCacheLine, 0u);
        std::memset(blocks.back(), int(i & 0xff), pool.blockSize());
    }
    EXPECT_EQ(pool.slabCount(), 3u);
    EXPECT_EQ(pool.liveBlocks(), n);
    // Within a slab, one after another in the order asked for.
    for (std::size_t i = 1; i < pool.blocksPerSlab(); ++i) EXPECT_EQ(address(blocks[i]) - address(blocks[i - 1]), pool.blockSize());
    // Nothing handed out twice, and no block overlaps another (each kept its fill).
    std::vector<void*> sorted = blocks;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(*static_cast<unsigned char*>(blocks[i]), (unsigned char)(i & 0xff));

    // A block freed from a full slab is the next one handed out.
    void* middle = blocks[5];
    pool.free(middle);
    EXPECT_EQ(pool.allocate(), middle);

    // Emptied slabs go back to the system, one kept spare; the spare starts again from its front.
    for (std::size_t i = pool.blocksPerSlab(); i < n; ++i) pool.free(blocks[i]);
    EXPECT_EQ(pool.slabCount(), 2u);
    EXPECT_EQ(pool.liveBlocks(), pool.blocksPerSlab());
    void* fresh = pool.allocate();
    void* next = pool.allocate();
    EXPECT_EQ(address(next) - address(fresh), pool.blockSize());
    pool.free(fresh);
    pool.free(next);
    for (std::size_t i = 0; i < pool.blocksPerSlab(); ++i) pool.free(blocks[i]);
    EXPECT_EQ(pool.liveBlocks(), 0u);
    EXPECT_EQ(pool.slabCount(), 1u);
    pool.free(nullptr);
}

TEST(SlabPool, RefusesABlockLargerThanASlab) {
    EXPECT_THROW(SlabPool(SlabPool::kSlabBytes), std::length_error);
}

// Objects made one after another have their transforms one after another; destroying them and
// making more reuses the memory, and handles to the destroyed ones stay none.
TEST(SlabPool, TransformsOfObjectsMadeTogetherLieTogether) {
    World w;
    std::vector<Transform*> made;
    for (int i = 0; i < 8; ++i) made.push_back(&w.createObject("o" + std::to_string(i), i ? made[0] : nullptr).transform());
    // The pool is the process's: earlier objects may have left this run of blocks to cross into a
    // new slab once.
    const std::uintptr_t block = (sizeof(Transform) + SlabPool::kCacheLine - 1) / SlabPool::kCacheLine * SlabPool::kCacheLine;
    int together = 0;
    for (std::size_t i = 1; i < made.size(); ++i) {
        if (address(made[i]) / SlabPool::kSlabBytes != address(made[i - 1]) / SlabPool::kSlabBytes) continue;
        EXPECT_EQ(address(made[i]) - address(made[i - 1]), block);
        ++together;
    }
    EXPECT_GE(together, 6);
    Ref<Component> gone(made[3]);
    w.destroyNow(made[3]->object());
    w.tick(0.01f);
    EXPECT_FALSE(gone);
    Transform& again = w.createObject("again").transform();
    EXPECT_EQ(&again, made[3]) << "the freed block is the next one handed out";
    EXPECT_FALSE(gone) << "a handle to the old transform does not see the new one";
    EXPECT_EQ(again.parent(), nullptr);
    EXPECT_EQ(made[0]->childCount(), 6);
}

}  // namespace
