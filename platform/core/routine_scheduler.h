#pragma once

#include <exception>
#include <vector>

#include "platform/core/routine.h"
#include "platform/core/time.h"

namespace arl {

class Behaviour;
class Log;

// Keeps the running routines of every behaviour and resumes each at its moment.
class RoutineScheduler {
public:
    RoutineScheduler(const Time& time, const FramePhase& phase, Log& log)
        : time_(time), phase_(phase), log_(log) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the first step inside this call; the routine is kept only if it waits.
    void start(Behaviour& owner, Routine routine);

    // Step 8 of the frame: routines waiting for the next frame, for seconds or for an
    // operation that is done.
    void resumeFrameWaits();
    // Step 12: routines waiting for the end of the frame.
    void resumeEndOfFrameWaits();

    void stopAllOf(Behaviour& owner);
    // Ends every routine whose owner is about to be freed (one pass for a whole batch).
    void stopRoutinesOfDying();

    FramePool& framePool() { return framePool_; }
    const Time& time() const { return time_; }
    FramePhase phase() const { return phase_; }
    std::size_t runningCount() const;

private:
    // What a routine waits for is copied out of its frame after each step, so a pass
    // reads this compact list and touches only the routines that are due.
    // A pass reads the first half-line of each; the rest only where there is more to do.
    struct Entry {
        Routine::Handle handle;
        WaitKind kind = WaitKind::None;
        FramePhase phase = FramePhase::Idle;
        bool running = false;
        bool stopped = false;
        std::uint64_t frame = 0;
        double deadline = 0.0;
        Behaviour* owner = nullptr;
        const Pending* operation = nullptr;
    };

    // When a pass runs, or a routine starts.
    struct Moment {
        std::uint64_t frame;
        double time;
        FramePhase phase;
    };
    Moment now() const { return {time_.frameCount, time_.time, phase_}; }

    static bool due(const Entry& entry, bool endOfFrame, const Moment& at);
    // Runs the routine at `index` up to its next wait, which begins `at`, and ends it if
    // it is over. Inside a pass (passDepth_ above 0), so nothing compacts the entries.
    void step(std::size_t index, const Moment& at);
    void end(Entry& entry);
    void report(const Entry& entry, const std::exception_ptr& error);
    void resumeDue(bool endOfFrame);
    void compact();

    FramePool framePool_;  // declared first: it outlives every routine below
    const Time& time_;
    const FramePhase& phase_;
    Log& log_;
    std::vector<Entry> entries_;
    int passDepth_ = 0;
    bool anyEnded_ = false;
    std::size_t endOfFrameWaits_ = 0;  // so frames without any skip that pass
};

}  // namespace arl
