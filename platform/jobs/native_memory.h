#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/jobs/source_place.h"

namespace arl {

class Log;

// How long a native array is meant to live. Long-term buffers come from the heap and go
// back to it; short-term ones (made and released within a frame or a few) go back to a
// store of spare buffers that later short-term arrays reuse, so a frame that makes one
// allocates nothing once the store holds a buffer that fits.
enum class Allocator : std::uint8_t { ShortTerm, LongTerm };

// The buffers behind the native arrays of one engine, zero-filled when handed out. Every
// allocation remembers where in the code it was made, so one never released can be named
// when the engine shuts down. Used on the main thread only, except for the slots'
// generations, which any thread may read through a block's `slotGeneration`.
class NativeMemory {
public:
    // One allocation: its bytes and the key that releases it. `slotGeneration` is where the
    // slot's generation lives for as long as this memory does: it equals `generation` until
    // the block is released. It never moves, so an array keeps it and checks it from worker
    // threads too while the main thread adds slots.
    struct Block {
        std::byte* data = nullptr;
        std::uint32_t slot = 0;
        std::uint32_t generation = 0;
        const std::atomic<std::uint32_t>* slotGeneration = nullptr;
    };

    explicit NativeMemory(Log& log);
    ~NativeMemory();
    NativeMemory(const NativeMemory&) = delete;
    NativeMemory& operator=(const NativeMemory&) = delete;

    Block allocate(std::size_t bytes, Allocator allocator, const SourcePlace& where);
    // False, doing nothing, when the block was already released.
    bool release(std::uint32_t slot, std::uint32_t generation);
    bool isLive(std::uint32_t slot, std::uint32_t generation) const;
    int liveCount() const { return liveCount_; }

    // Writes one line for each block still live, naming where it was allocated, and
    // releases it.
    void releaseForgotten();

private:
    struct Buffer {
        std::unique_ptr<std::byte[]> bytes;
        std::size_t capacity = 0;
    };
    struct Entry {
        Buffer buffer;
        std::size_t size = 0;
        Allocator allocator = Allocator::LongTerm;
        SourcePlace where;
        // Written on the main thread only, when the block is released, and read by arrays
        // on any thread. The jobs in flight are complete before a release, and a job
        // scheduled after it is ordered after it by its scheduling, so relaxed order will do.
        std::atomic<std::uint32_t> generation = 0;
        bool live = false;
    };

    Buffer bufferFor(std::size_t bytes, Allocator allocator);
    std::uint32_t freeSlot();

    Log& log_;
    std::deque<Entry> entries_;  // adding a slot moves none of the others
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Buffer> spareShortTerm_;
    int liveCount_ = 0;
};

// The faults of native arrays: std::out_of_range and std::invalid_argument.
[[noreturn]] void throwOutOfRange(int index, int length);
[[noreturn]] void throwBadLength(int length);

}  // namespace arl
