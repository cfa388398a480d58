#include "platform/jobs/job_system.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/jobs/worker_pool.h"

namespace arl {

// One scheduled job. Every hand-over between threads goes through its atomics: the
// worker pool's own is invisible to a thread checker, and these make it visible.
// `pending` carries what the scheduling thread wrote to the threads that run the job,
// `batchesDone` what the batches wrote to the thread that finishes it, `done` all of it
// to the main thread.
struct JobSystem::Record {
    // A successor waits on this job through one of its links.
    struct Link {
        Record* successor = nullptr;
        Link* next = nullptr;
    };
    // The successor list of a finished job: later successors see it and do not wait.
    static Link closed;

    alignas(std::max_align_t) std::array<std::byte, kMaxJobBytes> job{};
    Run run = nullptr;
    int length = -1;  // below 0: a single job
    int batchSize = 0;
    std::uint64_t id = 0;  // 0 while the record is free
    std::uint32_t slot = 0;
    JobSystem* system = nullptr;
    std::array<ScheduledJob, 2> dependsOn;
    std::array<Link, 2> links;

    std::atomic<int> pending{0};  // dependencies not yet complete, + 1 while being scheduled
    std::atomic<int> batchesDone{0};
    std::atomic<Link*> successors{nullptr};
    std::atomic<bool> failed{false};
    std::exception_ptr error;  // the first exception; read only once `done`
    std::atomic<bool> done{false};

    WorkerPool::GroupPtr group = WorkerPool::makeGroup();

    int batchCount() const { return length < 0 ? 1 : (length + batchSize - 1) / batchSize; }
    void fail() {
        if (!failed.exchange(true, std::memory_order_acq_rel)) error = std::current_exception();
    }
};

JobSystem::Record::Link JobSystem::Record::closed{};

void ScheduledJob::complete() {
    if (system_) system_->complete(*this);
}

bool ScheduledJob::isCompleted() const { return !system_ || system_->isCompleted(*this); }

JobSystem::JobSystem(Log& log)
    : log_(log),
      memory_(log),
      pool_(std::make_unique<WorkerPool>(WorkerPool::defaultThreadCount())) {}

JobSystem::~JobSystem() { reportForgotten(); }

void JobSystem::reportForgotten() {
    waitForAll();
    for (auto& record : records_)
        if (record->id != 0) logUncollectedError(*record);
    memory_.releaseForgotten();
}

int JobSystem::threadCount() const { return pool_->threadCount(); }

void JobSystem::setThreadCount(int threads) {
    waitForAll();
    for (auto& record : records_)
        if (record->id != 0) logUncollectedError(*record);
    // Handles of the old records read as complete: their slots are gone.
    freeRecords_.clear();
    records_.clear();
    pool_ = std::make_unique<WorkerPool>(threads > 0 ? threads : WorkerPool::defaultThreadCount());
}

ScheduledJob JobSystem::combineDependencies(ScheduledJob a, ScheduledJob b) {
    // A job with nothing to run, complete when both are.
    return submit(
        nullptr, 0, [](const std::byte*, int, int) {}, -1, 0, a, b);
}

void JobSystem::completeAll() {
    for (auto& record : records_)
        if (record->id != 0) complete(ScheduledJob(this, record->slot, record->id));
}

NativeMemory::Block JobSystem::allocate(std::size_t bytes, Allocator allocator,
                                        const SourcePlace& where) {
    return memory_.allocate(bytes, allocator, where);
}

bool JobSystem::release(std::uint32_t slot, std::uint32_t generation) {
    if (!memory_.isLive(slot, generation)) return false;
    waitForAll();
    return memory_.release(slot, generation);
}

void JobSystem::checkRange(int length, int batchSize) {
    if (length < 0) throw std::invalid_argument(fmt::format("a job over {} indices", length));
    if (batchSize < 1)
        throw std::invalid_argument(
            fmt::format("a batch holds at least 1 index, not {}", batchSize));
}

ScheduledJob JobSystem::submit(const void* job, std::size_t size, Run run, int length,
                               int batchSize, ScheduledJob first, ScheduledJob second) {
    for (const ScheduledJob& h : {first, second})
        if (h.system_ && h.system_ != this)
            throw std::invalid_argument("a job depends on a job of another engine");

    Record& r = takeRecord();
    if (size > 0) std::memcpy(r.job.data(), job, size);
    r.run = run;
    r.length = length;
    r.batchSize = batchSize;
    r.id = ++lastId_;
    r.dependsOn = {first, second};
    r.batchesDone.store(0, std::memory_order_relaxed);
    r.successors.store(nullptr, std::memory_order_relaxed);
    r.failed.store(false, std::memory_order_relaxed);
    r.error = nullptr;
    r.done.store(false, std::memory_order_relaxed);
    r.pending.store(1, std::memory_order_release);
    for (std::size_t i = 0; i < r.dependsOn.size(); ++i) dependOn(r, i);
    const ScheduledJob handle(this, r.slot, r.id);
    if (r.pending.fetch_sub(1, std::memory_order_acq_rel) == 1) launch(r);
    return handle;
}

// Puts the record on the successor list of its dependency `which`, unless that one has
// finished already.
void JobSystem::dependOn(Record& record, std::size_t which) {
    Record* d = live(record.dependsOn[which]);
    if (!d) return;
    Record::Link& link = record.links[which];
    link.successor = &record;
    record.pending.fetch_add(1, std::memory_order_relaxed);
    Record::Link* head = d->successors.load(std::memory_order_acquire);
    do {
        if (head == &Record::closed) {
            record.pending.fetch_sub(1, std::memory_order_relaxed);
            return;
        }
        link.next = head;
    } while (!d->successors.compare_exchange_weak(head, &link, std::memory_order_acq_rel,
                                                  std::memory_order_acquire));
}

void JobSystem::launch(Record& record) { pool_->run(*record.group, &runTask, &record); }

void JobSystem::runTask(void* context) {
    Record& r = *static_cast<Record*>(context);
    r.pending.load(std::memory_order_acquire);
    if (r.length < 0) {
        try {
            r.run(r.job.data(), 0, 0);
        } catch (...) {
            r.fail();
        }
    } else {
        r.system->pool_->forEachBatch(r.batchCount(), &runBatch, &r);
        r.batchesDone.load(std::memory_order_acquire);
    }
    finish(r);
}

void JobSystem::runBatch(void* context, int batch) {
    Record& r = *static_cast<Record*>(context);
    r.pending.load(std::memory_order_acquire);
    const int begin = batch * r.batchSize;
    try {
        r.run(r.job.data(), begin, std::min(r.length, begin + r.batchSize));
    } catch (...) {
        r.fail();
    }
    r.batchesDone.fetch_add(1, std::memory_order_release);
}

// Starts the successors whose last dependency this was. `done` comes last: after it the
// main thread may reuse the record.
void JobSystem::finish(Record& record) {
    Record::Link* link = record.successors.exchange(&Record::closed, std::memory_order_acq_rel);
    while (link) {
        Record::Link* next = link->next;
        Record& successor = *link->successor;
        if (successor.pending.fetch_sub(1, std::memory_order_acq_rel) == 1)
            record.system->launch(successor);
        link = next;
    }
    record.done.store(true, std::memory_order_release);
}

void JobSystem::complete(const ScheduledJob& handle) {
    Record* r = live(handle);
    if (!r) return;
    waitFor(*r);
    std::exception_ptr error = std::exchange(r->error, nullptr);
    recycle(*r);
    if (error) std::rethrow_exception(error);
}

bool JobSystem::isCompleted(const ScheduledJob& handle) const {
    const Record* r = live(handle);
    return !r || r->done.load(std::memory_order_acquire);
}

JobSystem::Record* JobSystem::live(const ScheduledJob& handle) const {
    if (handle.system_ != this || handle.slot_ >= records_.size()) return nullptr;
    Record* r = records_[handle.slot_].get();
    return r->id == handle.id_ ? r : nullptr;
}

// A free record; when none is left, the finished ones nobody completed are reclaimed
// before a new one is made.
JobSystem::Record& JobSystem::takeRecord() {
    if (freeRecords_.empty())
        for (auto& record : records_)
            if (record->id != 0 && record->done.load(std::memory_order_acquire)) {
                logUncollectedError(*record);
                recycle(*record);
            }
    if (freeRecords_.empty()) {
        auto& made = records_.emplace_back(std::make_unique<Record>());
        made->slot = static_cast<std::uint32_t>(records_.size() - 1);
        made->system = this;
        return *made;
    }
    Record& r = *freeRecords_.back();
    freeRecords_.pop_back();
    return r;
}

// A job not yet started waits for its dependencies, whose last one starts it.
void JobSystem::waitFor(Record& record) {
    for (const ScheduledJob& dependency : record.dependsOn)
        if (Record* d = live(dependency)) waitFor(*d);
    pool_->wait(*record.group);
    record.done.load(std::memory_order_acquire);
}

void JobSystem::waitForAll() {
    for (auto& record : records_)
        if (record->id != 0) waitFor(*record);
}

void JobSystem::recycle(Record& record) {
    record.id = 0;
    freeRecords_.push_back(&record);
}

// A job that failed and was never completed tells its fault in the log instead.
void JobSystem::logUncollectedError(Record& record) {
    if (!record.done.load(std::memory_order_acquire) || !record.error) return;
    const std::exception_ptr error = std::exchange(record.error, nullptr);
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        log_.error(fmt::format("A job failed and was never completed: {}", e.what()));
    } catch (...) {
        log_.error("A job failed and was never completed");
    }
}

}  // namespace arl
