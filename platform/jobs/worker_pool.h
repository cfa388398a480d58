#pragma once

#include <memory>

namespace arl {

// The worker threads under the job system, on the task library. This file and its source
// are the only ones that see the library: the rest of the engine hands it plain function
// pointers. The library's own hand-over between threads is invisible to a thread checker,
// so the job system marks every hand-over itself with atomics (job_system.cpp).
class WorkerPool {
public:
    using Task = void (*)(void* context);
    using Batch = void (*)(void* context, int batch);

    // Tasks run on `threadCount` threads at most, the main thread counted while it
    // waits; 1 means only the main thread, inside wait().
    explicit WorkerPool(int threadCount);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The threads a pool gets by default: every core this process may run on.
    static int defaultThreadCount();
    int threadCount() const { return threadCount_; }

    // What one scheduled job waits on.
    class Group;
    struct GroupDeleter {
        void operator()(Group* group) const;
    };
    using GroupPtr = std::unique_ptr<Group, GroupDeleter>;
    static GroupPtr makeGroup();

    // Starts `task(context)` in `group`; callable from the main thread and from tasks.
    void run(Group& group, Task task, void* context);
    // Waits until every task run in `group` has returned; the calling thread runs tasks
    // of the pool meanwhile.
    void wait(Group& group);
    // From inside a task: `batch(context, b)` for every b in [0, count), spread over
    // the pool's threads; returns when all have returned.
    void forEachBatch(int count, Batch batch, void* context);

private:
    struct Arena;
    int threadCount_;
    std::unique_ptr<Arena> arena_;
};

}  // namespace arl
