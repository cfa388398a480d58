#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace arl {

// Memory for routine frames. Frames of one engine sit side by side in large blocks and
// are reused by size, so walking thousands of waiting routines reads memory in order
// instead of jumping across the heap. Each frame carries a small header naming its pool
// (or none, for frames made outside any engine), so it can be given back from anywhere.
class FramePool {
public:
    FramePool() = default;
    FramePool(const FramePool&) = delete;
    FramePool& operator=(const FramePool&) = delete;

    void* allocate(std::size_t size);
    // Frames made without a pool come from the ordinary heap.
    static void* allocateUnpooled(std::size_t size);
    static void release(void* frame) noexcept;

private:
    struct Header {
        FramePool* pool;
        std::uint32_t sizeClass;
    };
    static constexpr std::size_t kHeader = 16;  // keeps frames 16-byte aligned
    static constexpr std::size_t kGranule = 64;
    static constexpr std::size_t kClasses = 16;  // frames up to 1 KiB are pooled
    static constexpr std::size_t kBlock = 64 * 1024;

    void* carve(std::size_t bytes);

    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::size_t used_ = kBlock;  // of the last block
    std::array<void*, kClasses> free_{};
};

}  // namespace arl
