#include "platform/jobs/job_system.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/jobs/job_array.h"
#include "support/case_names.h"

namespace arl {
namespace {

// Each index writes a value only it can produce.
struct Squares {
    JobArray<int> out;
    // Differs from round to round, so values left from an earlier round cannot pass for new ones.
    int offset = 0;
    void execute(int i) { out[i] = i * i + offset; }
};

// Adds one to every element written by the job before it.
struct AddOne {
    JobArray<int> from;
    JobArray<int> to;
    void execute(int i) { to[i] = from[i] + 1; }
};

// The sum of an array, as a single job.
struct Sum {
    JobArray<int> values;
    JobArray<long> total;
    // Takes no index: this job goes through schedule(), which runs it once, and not through
    // scheduleParallel().
    void execute() {
        long sum = 0;
        for (int v : values.elements()) sum += v;
        total[0] = sum;
    }
};

struct Throws {
    void execute(int i) {
        if (i == 3) throw std::runtime_error("index 3 is bad");
    }
};

class JobsTest : public ::testing::Test {
protected:
    JobsTest() { log.keepInMemory(); }

    // Must stay ahead of jobs, which reports to it until its own destruction is over.
    Log log;
    JobSystem jobs{log};
};

struct ParallelCase {
    std::string name;
    int threads;  // 0: all cores
    int length;
    int batchSize;
};

class ParallelForTest : public JobsTest, public ::testing::WithParamInterface<ParallelCase> {};

TEST_P(ParallelForTest, EveryIndexMatchesTheSerialComputation) {
    const ParallelCase& c = GetParam();
    jobs.setThreadCount(c.threads);
    JobArray<int> out(jobs, c.length, Allocator::ShortTerm);
    // Several frames' worth, so batches of one run meet those of the next.
    for (int round = 0; round < 5; ++round) {
        jobs.scheduleParallel(Squares{out, round}, c.length, c.batchSize).complete();
        for (int i = 0; i < c.length; ++i) ASSERT_EQ(out[i], i * i + round) << "index " << i;
    }
    out.dispose();
}

// The lengths are chosen for their batches: 10007 in hundreds leaves a last batch of 7, 50 with a
// batch size of 1000 makes one short batch, and an empty range must complete without running
// anything.
INSTANTIATE_TEST_SUITE_P(Batches, ParallelForTest,
                         ::testing::Values(ParallelCase{"OneThread", 1, 1000, 100},
                                           ParallelCase{"AllCores", 0, 10007, 100},
                                           ParallelCase{"BatchesOfOne", 0, 997, 1},
                                           ParallelCase{"OneBatchLargerThanTheRange", 0, 50, 1000},
                                           ParallelCase{"EmptyRange", 0, 0, 10}),
                         testing::CaseName{});

TEST_F(JobsTest, DependenciesRunInOrder) {
    constexpr int n = 4096;
    JobArray<int> a(jobs, n, Allocator::LongTerm);
    JobArray<int> b(jobs, n, Allocator::LongTerm);
    JobArray<int> c(jobs, n, Allocator::LongTerm);
    JobArray<long> total(jobs, 1, Allocator::LongTerm);
    for (int round = 0; round < 20; ++round) {
        const ScheduledJob squares = jobs.scheduleParallel(Squares{a, round}, n, 64);
        const ScheduledJob first = jobs.scheduleParallel(AddOne{a, b}, n, 64, squares);
        const ScheduledJob second = jobs.scheduleParallel(AddOne{a, c}, n, 64, squares);
        // Forms a diamond: both AddOne jobs wait for the squares, and the sum waits for both of
        // them. Sum reads only c, but through the combined dependency its completion also makes b
        // ready to check below.
        ScheduledJob sum = jobs.schedule(Sum{c, total}, jobs.combineDependencies(first, second));
        sum.complete();
        long expected = 0;
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(b[i], i * i + round + 1);
            expected += i * i + round + 1;
        }
        ASSERT_EQ(total[0], expected);
    }
    for (auto* array : {&a, &b, &c}) array->dispose();
    total.dispose();
}

TEST_F(JobsTest, CompletingTwiceWaitsOnceAndHandlesReadComplete) {
    JobArray<int> out(jobs, 100, Allocator::LongTerm);
    ScheduledJob handle = jobs.scheduleParallel(Squares{out, 0}, 100, 10);
    // Copied before completion, to show that copies follow the same job and do not keep a state of
    // their own.
    const ScheduledJob copy = handle;
    handle.complete();
    EXPECT_TRUE(handle.isCompleted());
    EXPECT_TRUE(copy.isCompleted());
    EXPECT_EQ(out[99], 99 * 99);
    handle.complete();
    // A handle that was never given a job counts as completed.
    EXPECT_EQ(ScheduledJob().isCompleted(), true);
    out.dispose();
}

TEST_F(JobsTest, OneThreadRunsJobsInsideComplete) {
    jobs.setThreadCount(1);
    EXPECT_EQ(jobs.threadCount(), 1);
    JobArray<int> out(jobs, 10, Allocator::LongTerm);
    ScheduledJob handle = jobs.scheduleParallel(Squares{out, 5}, 10, 3);
    // With one thread there is no worker to start the job, so it stays untouched until the caller
    // runs it through complete(). Index 9 then gives 81 + 5 = 86.
    EXPECT_FALSE(handle.isCompleted());
    EXPECT_EQ(out[9], 0) << "nothing ran before complete()";
    handle.complete();
    EXPECT_EQ(out[9], 86);
    out.dispose();
}

TEST_F(JobsTest, AJobsExceptionReachesCompleteOnce) {
    ScheduledJob handle = jobs.scheduleParallel(Throws{}, 10, 2);
    EXPECT_THROW(
        {
            try {
                handle.complete();
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "index 3 is bad");
                // Thrown again so that EXPECT_THROW sees it too; the inner catch is there only to
                // check the message.
                throw;
            }
        },
        std::runtime_error);
    // The exception was handed over by the first call, so the second finds nothing left to throw.
    EXPECT_NO_THROW(handle.complete());
}

TEST_F(JobsTest, AFailureNobodyCompletesIsLogged) {
    {
        JobSystem other(log);
        // The handle is dropped at once, so the failure can only come to light when the system is
        // destroyed at the end of this block.
        other.scheduleParallel(Throws{}, 10, 2);
    }
    EXPECT_EQ(log.errors(),
              std::vector<std::string>{"A job failed and was never completed: index 3 is bad"});
}

TEST_F(JobsTest, BadRangesAreRefused) {
    // A batch size of zero is refused, as is a negative length, whereas a length of zero is a
    // valid empty range.
    EXPECT_THROW(jobs.scheduleParallel(Throws{}, 10, 0), std::invalid_argument);
    EXPECT_THROW(jobs.scheduleParallel(Throws{}, -1, 10), std::invalid_argument);
}

// A completed job's handle stays complete when a later job takes its record: it neither
// waits for that job nor takes its fault. With one thread jobs run only inside complete().
TEST_F(JobsTest, AStaleHandleNeverReachesTheJobThatReusesItsRecord) {
    jobs.setThreadCount(1);
    JobArray<int> out(jobs, 10, Allocator::LongTerm);
    ScheduledJob first = jobs.scheduleParallel(Squares{out, 0}, 10, 10);
    first.complete();
    const ScheduledJob second = jobs.scheduleParallel(Throws{}, 10, 10);
    EXPECT_TRUE(first.isCompleted());
    EXPECT_FALSE(second.isCompleted());
    EXPECT_NO_THROW(first.complete());
    EXPECT_FALSE(second.isCompleted()) << "the stale handle ran nothing";
    EXPECT_THROW(ScheduledJob(second).complete(), std::runtime_error);
    out.dispose();
}

// completeAll() after a job was completed leaves that job's record free once: the next
// two jobs get records of their own and each computes its own result.
TEST_F(JobsTest, CompleteAllAfterACompletedJobLeavesItsRecordFreeOnce) {
    JobArray<int> a(jobs, 50, Allocator::LongTerm);
    JobArray<int> b(jobs, 50, Allocator::LongTerm);
    jobs.scheduleParallel(Squares{a, 0}, 50, 10).complete();
    jobs.completeAll();
    ScheduledJob first = jobs.scheduleParallel(Squares{a, 1}, 50, 10);
    ScheduledJob second = jobs.scheduleParallel(Squares{b, 2}, 50, 10);
    first.complete();
    second.complete();
    EXPECT_EQ(a[49], 49 * 49 + 1);
    EXPECT_EQ(b[49], 49 * 49 + 2);
    a.dispose();
    b.dispose();
}

// A record that held a failed job reports the failure of the next job that fails in it.
TEST_F(JobsTest, EachFailingJobReportsItsFailureInARecordReused) {
    for (int i = 0; i < 2; ++i) {
        ScheduledJob handle = jobs.scheduleParallel(Throws{}, 10, 2);
        EXPECT_THROW(handle.complete(), std::runtime_error) << "job " << i;
    }
}

// A job may wait only for jobs of its own engine.
TEST_F(JobsTest, ADependencyOnAnotherEnginesJobIsRefused) {
    JobSystem other(log);
    JobArray<int> out(other, 10, Allocator::LongTerm);
    ScheduledJob theirs = other.scheduleParallel(Squares{out, 0}, 10, 5);
    EXPECT_THROW(jobs.scheduleParallel(Throws{}, 10, 5, theirs), std::invalid_argument);
    theirs.complete();
    out.dispose();
}

}  // namespace
}  // namespace arl
