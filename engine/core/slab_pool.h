#pragma once
// Blocks of one size handed out from slabs of 64 KiB in the order they are asked for, so objects
// made one after another lie one after another in memory: a pass over thousands of them in creation
// order (the animation step writing every animated transform) walks memory forward instead of
// jumping about the heap. A freed block is the next one handed out from its slab; a slab left empty
// goes back to the system, except one kept spare so an object made and destroyed every frame does
// not take and return a slab each time. Main thread only, like the handle table.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cr {

class SlabPool {
public:
    /// Bytes per slab; slabs are aligned to their size, which is how a block finds its slab.
    static constexpr std::size_t kSlabBytes = 64 * 1024;
    static constexpr std::size_t kCacheLine = 64;

    /// Blocks of at least `blockSize` bytes, rounded up to whole cache lines and aligned to one.
    /// A block size that leaves no room for one block in a slab is refused (std::length_error).
    explicit SlabPool(std::size_t blockSize);
    /// Returns every slab; blocks still handed out are gone with them.
    ~SlabPool();
    SlabPool(const SlabPool&) = delete;
    SlabPool& operator=(const SlabPool&) = delete;

    /// A block of blockSize() bytes (std::bad_alloc when the system has no slab to give).
    void* allocate();
    /// Gives back a block allocate() handed out; nullptr is ignored.
    void free(void* block);

    std::size_t blockSize() const { return blockSize_; }
    std::size_t blocksPerSlab() const { return perSlab_; }
    /// Blocks handed out and not yet freed.
    std::size_t liveBlocks() const { return live_; }
    /// Slabs held from the system, the spare among them.
    std::size_t slabCount() const { return open_.size() + full_ + (spare_ ? 1 : 0); }

private:
    struct Slab;
    static constexpr std::uint32_t kNotOpen = ~std::uint32_t(0);
    Slab* newSlab();
    void openSlab(Slab& s);
    void closeSlab(Slab& s);

    std::size_t blockSize_;
    std::size_t perSlab_;
    // Slabs with a free block; allocation takes from the last, the one most recently opened.
    std::vector<Slab*> open_;
    std::size_t full_ = 0;  // slabs with no free block, held only through their blocks
    Slab* spare_ = nullptr;
    std::size_t live_ = 0;
};

}  // namespace cr
