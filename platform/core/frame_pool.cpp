/*
 * Serves frames from one free list per size class and carves fresh memory only when that list is
 * empty. A free block keeps its list link in the bytes that hold the pool pointer while in use, so
 * `allocate` writes the header anew each time.
 */
#include "platform/core/frame_pool.h"

#include <cstdlib>
#include <new>

namespace arl {

void* FramePool::carve(std::size_t bytes) {
    // `used_` starts at `kBlock`, so the first call makes a block.
    if (used_ + bytes > kBlock) {
        blocks_.push_back(std::make_unique<std::byte[]>(kBlock));
        used_ = 0;
    }
    void* p = blocks_.back().get() + used_;
    used_ += bytes;
    return p;
}

void* FramePool::allocate(std::size_t size) {
    // Counts granules, header included, less one: 48 bytes give class 0, 49 give class 1, and 1009
    // give 16, which is unpooled.
    const std::size_t sizeClass = (size + kHeader + kGranule - 1) / kGranule - 1;
    if (sizeClass >= kClasses) return allocateUnpooled(size);
    void* block = free_[sizeClass];
    if (block)
        free_[sizeClass] = *static_cast<void**>(block);
    else
        block = carve((sizeClass + 1) * kGranule);
    auto* header = static_cast<Header*>(block);
    header->pool = this;
    header->sizeClass = static_cast<std::uint32_t>(sizeClass);
    return static_cast<std::byte*>(block) + kHeader;
}

void* FramePool::allocateUnpooled(std::size_t size) {
    void* block = std::malloc(size + kHeader);
    if (!block) throw std::bad_alloc();
    static_cast<Header*>(block)->pool = nullptr;
    return static_cast<std::byte*>(block) + kHeader;
}

void FramePool::release(void* frame) noexcept {
    if (!frame) return;
    void* block = static_cast<std::byte*>(frame) - kHeader;
    auto* header = static_cast<Header*>(block);
    FramePool* pool = header->pool;
    if (!pool) {
        std::free(block);
        return;
    }
    const std::uint32_t sizeClass = header->sizeClass;
    *static_cast<void**>(block) = pool->free_[sizeClass];
    pool->free_[sizeClass] = block;
}

}  // namespace arl
