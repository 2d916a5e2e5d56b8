#include "engine/core/slab_pool.h"

#include <cstdlib>
#include <new>
#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__)
#define CR_SLAB_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CR_SLAB_ASAN 1
#endif
#endif
#ifdef CR_SLAB_ASAN
#include <sanitizer/asan_interface.h>
// A block is poisoned while free, so a use after free is caught as it is with the system's heap.
#define CR_SLAB_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define CR_SLAB_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define CR_SLAB_POISON(p, n) ((void)(p), (void)(n))
#define CR_SLAB_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace cr {

// The header fills the slab's first cache line; blocks follow it.
struct SlabPool::Slab {
    void* freeList = nullptr;     // freed blocks, each holding the next one in its first bytes
    std::uint32_t live = 0;       // blocks handed out
    std::uint32_t bumped = 0;     // blocks ever handed out from the untouched end
    std::uint32_t openIndex = kNotOpen;
    unsigned char* blocks() { return reinterpret_cast<unsigned char*>(this) + kCacheLine; }
};
static_assert(sizeof(void*) * 2 + 12 <= SlabPool::kCacheLine);

SlabPool::SlabPool(std::size_t blockSize)
    : blockSize_((blockSize + kCacheLine - 1) / kCacheLine * kCacheLine) {
    if (blockSize_ == 0) blockSize_ = kCacheLine;
    if (blockSize_ > kSlabBytes - kCacheLine) throw std::length_error("slab pool block larger than a slab");
    perSlab_ = (kSlabBytes - kCacheLine) / blockSize_;
}

SlabPool::~SlabPool() {
    // Full slabs are reachable only through their blocks; those are the owners' to free before.
    for (Slab* s : open_) std::free(s);
    std::free(spare_);
}

SlabPool::Slab* SlabPool::newSlab() {
    if (Slab* s = spare_) {
        spare_ = nullptr;
        return s;
    }
    void* memory = std::aligned_alloc(kSlabBytes, kSlabBytes);
    if (!memory) throw std::bad_alloc();
    Slab* s = new (memory) Slab();
    CR_SLAB_POISON(s->blocks(), perSlab_ * blockSize_);
    return s;
}

void SlabPool::openSlab(Slab& s) {
    s.openIndex = std::uint32_t(open_.size());
    open_.push_back(&s);
}

void SlabPool::closeSlab(Slab& s) {
    std::uint32_t i = s.openIndex;
    if (i + 1 != open_.size()) {
        open_[i] = open_.back();
        open_[i]->openIndex = i;
    }
    open_.pop_back();
    s.openIndex = kNotOpen;
}

void* SlabPool::allocate() {
    if (open_.empty()) openSlab(*newSlab());
    Slab& s = *open_.back();
    unsigned char* block;
    if (s.freeList) {
        block = static_cast<unsigned char*>(s.freeList);
        CR_SLAB_UNPOISON(block, blockSize_);
        s.freeList = *reinterpret_cast<void**>(block);
    } else {
        block = s.blocks() + std::size_t(s.bumped) * blockSize_;
        CR_SLAB_UNPOISON(block, blockSize_);
        ++s.bumped;
    }
    ++s.live;
    ++live_;
    if (!s.freeList && s.bumped == perSlab_) {
        closeSlab(s);
        ++full_;
    }
    return block;
}

void SlabPool::free(void* block) {
    if (!block) return;
    auto* s = reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(block) & ~std::uintptr_t(kSlabBytes - 1));
    *static_cast<void**>(block) = s->freeList;
    s->freeList = block;
    CR_SLAB_POISON(block, blockSize_);
    --s->live;
    --live_;
    if (s->openIndex == kNotOpen) {
        --full_;
        openSlab(*s);
    }
    if (s->live > 0) return;
    closeSlab(*s);
    if (spare_) {
        std::free(s);
        return;
    }
    // Kept whole for the next slab wanted; starting it afresh puts its blocks back in address order.
    s->freeList = nullptr;
    s->bumped = 0;
    spare_ = s;
}

}  // namespace cr
