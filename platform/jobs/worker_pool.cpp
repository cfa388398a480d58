/*
 * Runs tasks on a oneTBB arena whose thread limit is set at construction. Starting a task and
 * waiting for its group both enter that arena, so the waiting thread counts towards the limit;
 * batches spread over whatever arena their calling task is already in.
 */
#include "platform/jobs/worker_pool.h"

#include <algorithm>

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/info.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/partitioner.h>
#include <oneapi/tbb/task_arena.h>
#include <oneapi/tbb/task_group.h>

namespace arl {

struct WorkerPool::Arena {
    // By default the arena reserves one place for an outside thread, so 4 threads leave room for 3
    // workers.
    explicit Arena(int threads) : arena(threads) {}
    tbb::task_arena arena;
};

class WorkerPool::Group {
public:
    tbb::task_group group;
};

WorkerPool::WorkerPool(int threadCount)
    : threadCount_(std::max(threadCount, 1)), arena_(std::make_unique<Arena>(threadCount_)) {}

WorkerPool::~WorkerPool() = default;

int WorkerPool::defaultThreadCount() { return std::max(tbb::info::default_concurrency(), 1); }

WorkerPool::GroupPtr WorkerPool::makeGroup() { return GroupPtr(new Group); }

void WorkerPool::GroupDeleter::operator()(Group* group) const { delete group; }

void WorkerPool::run(Group& group, Task task, void* context) {
    // The inner lambda may run after this call has returned, so it holds copies of task and
    // context.
    arena_->arena.execute([&] { group.group.run([task, context] { task(context); }); });
}

void WorkerPool::wait(Group& group) {
    arena_->arena.execute([&] { group.group.wait(); });
}

void WorkerPool::forEachBatch(int count, Batch batch, void* context) {
    // One range step per batch: the job system has already cut the indices into batches.
    tbb::parallel_for(
        tbb::blocked_range<int>(0, count, 1),
        [batch, context](const tbb::blocked_range<int>& r) {
            for (int b = r.begin(); b != r.end(); ++b) batch(context, b);
        },
        tbb::simple_partitioner());
}

}  // namespace arl
