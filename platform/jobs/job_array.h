#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <type_traits>

#include "platform/jobs/job_system.h"
#include "platform/jobs/native_memory.h"
#include "platform/jobs/source_place.h"

namespace arl {

// A fixed-length array in a buffer of the engine's, zero-filled, that jobs can write.
// It is a handle: copies (the one inside a job record) share the buffer, and dispose()
// on any copy releases it for all; a second release does nothing. Once released, every
// copy is what the disposed handle is: no length, no elements, and a[i] throws, so none
// reaches the buffer again, freed or reused by another array. The buffer is not tied
// to the handle's lifetime: an array never released is named in the log when the engine
// shuts down, and released then. Allocate, release and ask isCreated() on the main
// thread; a job writes only its own elements, and the main thread reads them only once
// the job is complete.
template <class T>
class JobArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "native arrays hold plain values");
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "no over-aligned elements");

public:
    JobArray() = default;
    // Throws std::invalid_argument for a negative length.
    JobArray(JobSystem& jobs, int length, Allocator allocator,
             SourcePlace where = SourcePlace::current())
        : jobs_(&jobs), length_(checkedLength(length)) {
        const NativeMemory::Block block =
            jobs.allocate(static_cast<std::size_t>(length) * sizeof(T), allocator, where);
        data_ = std::launder(reinterpret_cast<T*>(block.data));
        slot_ = block.slot;
        generation_ = block.generation;
        slotGeneration_ = block.slotGeneration;
    }

    // 0 once any copy has released the buffer.
    int length() const { return isCreated() ? length_ : 0; }
    // False for a default array and once any copy has released the buffer.
    bool isCreated() const { return slotGeneration_ && !released(); }

    // Throws std::out_of_range outside [0, length()), so also once any copy has released
    // the buffer.
    T& operator[](int index) const {
        // A default array has no slot, and its length is 0: the bounds come first.
        if (index < 0 || index >= length_ || released()) throwOutOfRange(index, length());
        return data_[index];
    }
    // Empty once any copy has released the buffer.
    std::span<T> elements() const {
        if (!isCreated()) return {};
        return {data_, static_cast<std::size_t>(length_)};
    }

    // Releases the buffer, once the jobs in flight are complete. Does nothing when it is
    // already released.
    void dispose() {
        if (jobs_) jobs_->release(slot_, generation_);
        *this = JobArray();
    }

private:
    static int checkedLength(int length) {
        if (length < 0) throwBadLength(length);
        return length;
    }
    // Only for an array that was created: a release, from any copy, moves its slot on.
    bool released() const {
        return slotGeneration_->load(std::memory_order_relaxed) != generation_;
    }

    JobSystem* jobs_ = nullptr;
    int length_ = 0;
    T* data_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
    const std::atomic<std::uint32_t>* slotGeneration_ = nullptr;
};

}  // namespace arl
