#pragma once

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
// on any copy releases it for all; a second release does nothing. The buffer is not tied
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
    }

    int length() const { return length_; }
    // False for a default array and once any copy has released the buffer.
    bool isCreated() const { return jobs_ && jobs_->isLive(slot_, generation_); }

    // Throws std::out_of_range outside [0, length()).
    T& operator[](int index) const {
        if (index < 0 || index >= length_) throwOutOfRange(index, length_);
        return data_[index];
    }
    std::span<T> elements() const { return {data_, static_cast<std::size_t>(length_)}; }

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

    JobSystem* jobs_ = nullptr;
    int length_ = 0;
    T* data_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace arl
