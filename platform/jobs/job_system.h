#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "platform/jobs/native_memory.h"
#include "platform/jobs/source_place.h"

namespace arl {

class JobSystem;
class Log;
class WorkerPool;

// A job scheduled on the worker threads. A default handle stands for no job and is
// always complete; so is one whose job has been completed.
class ScheduledJob {
public:
    ScheduledJob() = default;

    // Waits for the job, and for the jobs it depends on; the main thread runs jobs
    // meanwhile. Rethrows, once, an exception the job threw. Main thread only.
    void complete();
    // True once the job has run. With one thread jobs run only inside complete().
    bool isCompleted() const;

private:
    friend class JobSystem;
    ScheduledJob(JobSystem* system, std::uint32_t slot, std::uint64_t id)
        : system_(system), slot_(slot), id_(id) {}

    JobSystem* system_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint64_t id_ = 0;
};

// A job is a plain value record: it is copied into the scheduled job, bytes and all, so
// it holds values and native arrays, never references to what the main thread changes.
template <class J>
concept JobRecord = std::is_trivially_copyable_v<J> && std::is_trivially_destructible_v<J>;
template <class J>
concept SingleJob = JobRecord<J> && requires(J& job) {
    job.execute();
};
template <class J>
concept ParallelForJob = JobRecord<J> && requires(J& job, int index) {
    job.execute(index);
};

// The engine's worker-thread jobs and the buffers of its native arrays.
//
// Jobs are scheduled and completed on the main thread, which never reads what a job
// writes before completing it; a job writes only its own elements. Threads: all cores by
// default, the main thread counted while it waits in complete(); setThreadCount(1) runs
// every job on the main thread, inside complete().
class JobSystem {
public:
    // The largest job record; bigger data belongs in native arrays.
    static constexpr std::size_t kMaxJobBytes = 256;

    explicit JobSystem(Log& log);
    // Does what reportForgotten does for anything still left.
    ~JobSystem();
    JobSystem(const JobSystem&) = delete;
    JobSystem& operator=(const JobSystem&) = delete;

    // Waits for every job, then writes an error line for each failed job never completed
    // and for each native array never released, which it releases. The engine does this
    // as it shuts down, once its behaviours are gone.
    void reportForgotten();

    int threadCount() const;
    // Waits for every job first; 0 or less means all cores.
    void setThreadCount(int threads);

    // Runs `job.execute()` once, on a copy, after `dependsOn` is complete.
    template <SingleJob J>
    ScheduledJob schedule(const J& job, ScheduledJob dependsOn = {}) {
        fitsRecord<J>();
        return submit(&job, sizeof(J), &runSingle<J>, -1, 0, dependsOn, {});
    }
    // Runs `job.execute(i)` for every i in [0, length), in batches of `batchSize` indices
    // spread over the threads, after `dependsOn` is complete. Each batch runs on its own
    // copy of the job. Throws std::invalid_argument for a negative length or a batch
    // size below 1.
    template <ParallelForJob J>
    ScheduledJob scheduleParallel(const J& job, int length, int batchSize,
                                  ScheduledJob dependsOn = {}) {
        fitsRecord<J>();
        checkRange(length, batchSize);
        return submit(&job, sizeof(J), &runIndices<J>, length, batchSize, dependsOn, {});
    }
    // A handle that is complete when both are.
    ScheduledJob combineDependencies(ScheduledJob a, ScheduledJob b);
    // Waits for every job scheduled so far.
    void completeAll();

    // The buffers of native arrays (job_array.h).
    NativeMemory::Block allocate(std::size_t bytes, Allocator allocator, const SourcePlace& where);
    // Waits for the jobs in flight first, so none writes into a released buffer. False,
    // doing nothing, when the buffer was already released.
    bool release(std::uint32_t slot, std::uint32_t generation);
    // Native arrays allocated and not yet released.
    int liveArrays() const { return memory_.liveCount(); }

private:
    friend class ScheduledJob;
    struct Record;
    using Run = void (*)(const std::byte* job, int begin, int end);

    template <class J>
    static constexpr void fitsRecord() {
        static_assert(sizeof(J) <= kMaxJobBytes, "a job record holds big data in native arrays");
        static_assert(alignof(J) <= alignof(std::max_align_t),
                      "a job record needs no over-alignment");
    }
    template <class J>
    static void runSingle(const std::byte* job, int, int) {
        J copy = *std::launder(reinterpret_cast<const J*>(job));
        copy.execute();
    }
    template <class J>
    static void runIndices(const std::byte* job, int begin, int end) {
        J copy = *std::launder(reinterpret_cast<const J*>(job));
        for (int i = begin; i < end; ++i) copy.execute(i);
    }

    static void checkRange(int length, int batchSize);
    ScheduledJob submit(const void* job, std::size_t size, Run run, int length, int batchSize,
                        ScheduledJob first, ScheduledJob second);
    void complete(const ScheduledJob& handle);
    bool isCompleted(const ScheduledJob& handle) const;

    Record* live(const ScheduledJob& handle) const;
    Record& takeRecord();
    void dependOn(Record& record, std::size_t which);
    void launch(Record& record);
    void waitFor(Record& record);
    void waitForAll();
    void recycle(Record& record);
    void logUncollectedError(Record& record);

    static void runTask(void* record);
    static void runBatch(void* record, int batch);
    static void finish(Record& record);

    Log& log_;
    NativeMemory memory_;
    std::unique_ptr<WorkerPool> pool_;  // outlives the records, whose jobs run on it
    std::vector<std::unique_ptr<Record>> records_;
    std::vector<Record*> freeRecords_;
    std::uint64_t lastId_ = 0;
};

}  // namespace arl
