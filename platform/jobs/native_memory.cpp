/*
 * Hands out zero-filled buffers through a table of slots and takes them back. Allocation returns a
 * buffer with its slot and that slot's generation; release needs the same pair and raises the
 * generation, so older handles stop matching. Slots are reused, and so are ShortTerm buffers.
 * Nothing here waits for jobs: JobSystem does that before it calls release.
 */
#include "platform/jobs/native_memory.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include <fmt/format.h>

#include "platform/core/log.h"

namespace arl {

namespace {

// The file's own name: the full path says where the build ran, not where the code is.
std::string_view fileName(const SourcePlace& where) {
    const std::string_view path = where.file_name();
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    return path.substr(path.find_last_of('/') + 1);
}

}  // namespace

void throwOutOfRange(int index, int length) {
    throw std::out_of_range(
        fmt::format("index {} of a native array of {} elements", index, length));
}

void throwBadLength(int length) {
    throw std::invalid_argument(fmt::format("a native array of {} elements", length));
}

NativeMemory::NativeMemory(Log& log) : log_(log) {}

NativeMemory::~NativeMemory() = default;

NativeMemory::Block NativeMemory::allocate(std::size_t bytes, Allocator allocator,
                                           const SourcePlace& where) {
    const std::uint32_t slot = freeSlot();
    Entry& e = entries_[slot];
    e.buffer = bufferFor(bytes, allocator);
    // A reused buffer still holds its last array's data. Only the requested bytes are cleared,
    // though the capacity may be larger.
    std::memset(e.buffer.bytes.get(), 0, bytes);
    e.size = bytes;
    e.allocator = allocator;
    e.where = where;
    e.live = true;
    ++liveCount_;
    // Handles keep the address of the entry's generation and read it later, so entries must stay
    // in place while the table grows.
    return {e.buffer.bytes.get(), slot, e.generation.load(std::memory_order_relaxed),
            &e.generation};
}

// Releasing generation 4 stores 5; a second call with 4 then returns false, even if the slot holds
// a new array by then.
bool NativeMemory::release(std::uint32_t slot, std::uint32_t generation) {
    if (!isLive(slot, generation)) return false;
    Entry& e = entries_[slot];
    if (e.allocator == Allocator::ShortTerm) spareShortTerm_.push_back(std::move(e.buffer));
    // Frees the memory at once, unless the buffer has just moved to the spares.
    e.buffer = {};
    e.live = false;
    // Every copy of the array now reads as released.
    e.generation.store(generation + 1, std::memory_order_relaxed);
    --liveCount_;
    freeSlots_.push_back(slot);
    return true;
}

bool NativeMemory::isLive(std::uint32_t slot, std::uint32_t generation) const {
    return slot < entries_.size() && entries_[slot].live &&
           entries_[slot].generation.load(std::memory_order_relaxed) == generation;
}

void NativeMemory::releaseForgotten() {
    for (std::uint32_t slot = 0; slot < entries_.size(); ++slot) {
        const Entry& e = entries_[slot];
        if (!e.live) continue;
        log_.error(
            fmt::format("A native array of {} bytes allocated at {}:{} in {} was never released; "
                        "released at shutdown",
                        e.size, fileName(e.where), e.where.line(), e.where.function_name()));
        // This adds to the free list but leaves the table's size alone, so the loop can go on.
        release(slot, e.generation.load(std::memory_order_relaxed));
    }
}

NativeMemory::Buffer NativeMemory::bufferFor(std::size_t bytes, Allocator allocator) {
    if (allocator == Allocator::ShortTerm) {
        // The smallest spare buffer that fits, so large ones stay for large arrays.
        auto best = spareShortTerm_.end();
        // With spares of 64, 256 and 1024 bytes, a request for 100 takes the 256.
        for (auto it = spareShortTerm_.begin(); it != spareShortTerm_.end(); ++it)
            if (it->capacity >= bytes &&
                (best == spareShortTerm_.end() || it->capacity < best->capacity))
                best = it;
        if (best != spareShortTerm_.end()) {
            Buffer found = std::move(*best);
            spareShortTerm_.erase(best);
            return found;
        }
    }
    // One byte at least, so even an empty array has a buffer of its own.
    const std::size_t capacity = std::max<std::size_t>(bytes, 1);
    return {std::make_unique_for_overwrite<std::byte[]>(capacity), capacity};
}

std::uint32_t NativeMemory::freeSlot() {
    if (!freeSlots_.empty()) {
        const std::uint32_t slot = freeSlots_.back();
        freeSlots_.pop_back();
        return slot;
    }
    entries_.emplace_back();
    return static_cast<std::uint32_t>(entries_.size() - 1);
}

}  // namespace arl
