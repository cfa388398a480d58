#include "platform/jobs/job_array.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/jobs/job_system.h"

namespace arl {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct Fill {
    JobArray<float> out;
    void execute(int i) { out[i] = static_cast<float>(i); }
};

// Reads element 0 of an array into `read`, or writes it, saying on which thread it ran.
struct TouchFirst {
    JobArray<int> array;
    bool write;
    std::thread::id* ranOn;
    int* read;
    void execute() {
        *ranOn = std::this_thread::get_id();
        if (write)
            array[0] = 1;
        else
            *read = array[0];
    }
};

class JobArrayTest : public ::testing::Test {
protected:
    JobArrayTest() { log.keepInMemory(); }

    // Declared before jobs, which refers to it: the log is then built first and destroyed last,
    // and can still take reports while the job system shuts down.
    Log log;
    JobSystem jobs{log};
};

TEST_F(JobArrayTest, StartsZeroFilledEvenInAReusedBuffer) {
    JobArray<int> first(jobs, 64, Allocator::ShortTerm);
    for (int& v : first.elements()) v = 7;
    // Noted before the release, since the elements can no longer be reached after it.
    const int* buffer = first.elements().data();
    first.dispose();
    JobArray<int> second(jobs, 64, Allocator::ShortTerm);
    EXPECT_EQ(second.elements().data(), buffer) << "a short-term buffer is reused";
    for (int v : second.elements()) ASSERT_EQ(v, 0);
    second.dispose();
}

TEST_F(JobArrayTest, ASecondReleaseDoesNothingFromAnyCopy) {
    JobArray<int> array(jobs, 8, Allocator::LongTerm);
    JobArray<int> copy = array;
    JobArray<int> other(jobs, 8, Allocator::LongTerm);
    array.dispose();
    EXPECT_FALSE(array.isCreated());
    EXPECT_FALSE(copy.isCreated()) << "copies share the buffer";
    array.dispose();
    copy.dispose();
    EXPECT_TRUE(other.isCreated()) << "a stale release never frees another array";
    EXPECT_EQ(jobs.liveArrays(), 1);
    other.dispose();
    EXPECT_EQ(jobs.liveArrays(), 0);
}

TEST_F(JobArrayTest, IndexesOutsideTheArrayThrow) {
    JobArray<int> array(jobs, 3, Allocator::LongTerm);
    EXPECT_THROW(array[3], std::out_of_range);
    EXPECT_THROW(array[-1], std::out_of_range);
    array.dispose();
    EXPECT_THROW(array[0], std::out_of_range);
    EXPECT_THROW(JobArray<int>(jobs, -1, Allocator::LongTerm), std::invalid_argument);
}

TEST_F(JobArrayTest, ReleasingWaitsForTheJobsWritingIt) {
    JobArray<float> array(jobs, 100000, Allocator::LongTerm);
    // The job holds a copy of the array that shares its buffer. With 1000 batches of 100 likely
    // still at work, dispose() has to wait for them before it gives the buffer up.
    const ScheduledJob handle = jobs.scheduleParallel(Fill{array}, array.length(), 100);
    array.dispose();
    EXPECT_TRUE(handle.isCompleted());
}

TEST_F(JobArrayTest, ArraysNeverReleasedAreNamedAtShutdown) {
    int line = 0;
    {
        JobSystem other(log);
        JobArray<int> kept(other, 4, Allocator::LongTerm);
        // clang-format off
        line = __LINE__; JobArray<float> forgotten(other, 500, Allocator::LongTerm);
        // clang-format on
        kept.dispose();
        EXPECT_EQ(other.liveArrays(), 1);
    }
    // Only the forgotten array is reported, with its 500 floats of 4 bytes each making 2000 bytes.
    // Its handle going out of scope did not release it. TestBody is the function GoogleTest
    // generates around this test's code.
    ASSERT_EQ(log.errors().size(), 1u);
    const std::string report = log.errors()[0];
    EXPECT_THAT(report, HasSubstr("2000 bytes"));
    EXPECT_THAT(report, HasSubstr("job_array_test.cpp:" + std::to_string(line)));
    EXPECT_THAT(report, HasSubstr("TestBody"));
    EXPECT_THAT(report, HasSubstr("released at shutdown"));
}

// Once any copy has released the buffer, freed (long term) or kept for the next
// short-term array, every other copy is what the disposed handle is.
TEST_F(JobArrayTest, ACopyOfADisposedArrayNeitherReadsNorWritesTheBuffer) {
    for (const Allocator allocator : {Allocator::ShortTerm, Allocator::LongTerm}) {
        SCOPED_TRACE(allocator == Allocator::ShortTerm ? "short term" : "long term");
        JobArray<int> array(jobs, 8, allocator);
        const JobArray<int> copy = array;
        array.dispose();
        EXPECT_THROW(copy[0], std::out_of_range);
        EXPECT_THROW(copy[7] = 1, std::out_of_range);
        EXPECT_EQ(copy.length(), 0);
        EXPECT_TRUE(copy.elements().empty());
    }
}

// A copy of a disposed array stays disposed when a new array takes over its slot and
// buffer: it neither reads nor writes the new array's elements, and releasing it again
// does not free the new array.
TEST_F(JobArrayTest, ACopyOfADisposedArrayNeverReachesTheArrayThatReusesItsSlot) {
    JobArray<int> array(jobs, 8, Allocator::ShortTerm);
    const JobArray<int> copy = array;
    const int* buffer = array.elements().data();
    array.dispose();
    JobArray<int> next(jobs, 8, Allocator::ShortTerm);
    ASSERT_EQ(next.elements().data(), buffer) << "the new array takes over the buffer";
    next[0] = 5;
    EXPECT_FALSE(copy.isCreated());
    EXPECT_THROW(copy[0], std::out_of_range);
    EXPECT_THROW(copy[0] = 9, std::out_of_range);
    EXPECT_TRUE(copy.elements().empty());
    JobArray<int>(copy).dispose();
    EXPECT_TRUE(next.isCreated());
    EXPECT_EQ(next[0], 5);
    EXPECT_EQ(jobs.liveArrays(), 1);
    next.dispose();
}

// A job holding a copy of a disposed array throws on its worker thread, reading or writing,
// while the main thread adds arrays (and with them slots) meanwhile.
TEST_F(JobArrayTest, ACopyOfADisposedArrayThrowsInAJobOnAWorkerThread) {
    jobs.setThreadCount(4);
    for (const bool write : {false, true}) {
        SCOPED_TRACE(write ? "write" : "read");
        JobArray<int> array(jobs, 8, Allocator::ShortTerm);
        const JobArray<int> copy = array;
        array.dispose();
        JobArray<int> next(jobs, 8, Allocator::ShortTerm);
        std::thread::id ranOn;
        int read = -1;
        ScheduledJob handle = jobs.schedule(TouchFirst{copy, write, &ranOn, &read});
        // Waiting without complete(), which would run the job on this thread.
        std::vector<JobArray<int>> added;
        while (!handle.isCompleted()) added.emplace_back(jobs, 1, Allocator::LongTerm);
        EXPECT_THROW(handle.complete(), std::out_of_range);
        EXPECT_NE(ranOn, std::this_thread::get_id());
        EXPECT_EQ(read, -1);
        EXPECT_EQ(next[0], 0);
        for (JobArray<int>& a : added) a.dispose();
        next.dispose();
    }
}

// A short-term array takes the smallest spare buffer that fits, so a large one stays for
// a large array.
TEST_F(JobArrayTest, AShortTermArrayTakesTheSmallestSpareBufferThatFits) {
    JobArray<int> large(jobs, 1000, Allocator::ShortTerm);
    JobArray<int> small(jobs, 10, Allocator::ShortTerm);
    const int* largeBuffer = large.elements().data();
    const int* smallBuffer = small.elements().data();
    large.dispose();
    small.dispose();
    JobArray<int> next(jobs, 8, Allocator::ShortTerm);
    EXPECT_EQ(next.elements().data(), smallBuffer);
    JobArray<int> big(jobs, 900, Allocator::ShortTerm);
    EXPECT_EQ(big.elements().data(), largeBuffer);
    next.dispose();
    big.dispose();
}

}  // namespace
}  // namespace arl
