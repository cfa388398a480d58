/*
 * Keeps the started routines in a list and resumes those whose wait is over, in one pass for
 * ordinary waits and another for the end of the frame. step() runs a routine up to its next wait
 * and logs an exception that left it. A routine that finishes or is stopped goes through end(),
 * which destroys the coroutine but leaves its entry in the list; compact() erases such entries
 * later.
 */
#include "platform/loop/routine_scheduler.h"

#include <fmt/format.h>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace arl {

namespace {
// Running time accumulates frame times in floating point; a deadline that the sum
// misses by rounding alone still counts as reached.
constexpr double kDeadlineSlack = 1e-7;
}  // namespace

void RoutineAwaiter::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    const RoutineScheduler& s = *p.scheduler;
    p.wait.kind = kind;
    p.wait.frame = s.time().frameCount;
    p.wait.phase = s.phase();
    // Time 2.0 and waitSeconds(0.5) give a deadline of 2.5. Only the Seconds kind reads it.
    p.wait.deadline = s.time().time + seconds;
    p.wait.operation = operation;
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
}

void RoutineScheduler::start(Behaviour& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return;
    h.promise().scheduler = this;
    entries_.push_back({&owner, h});
    ++owner.routineCount_;
    // The first step may itself run inside another routine's step; passDepth_ then keeps the
    // compact() below from erasing anything.
    step(entries_.size() - 1);
    compact();
}

bool RoutineScheduler::due(const WaitState& wait, bool endOfFrame) const {
    const std::uint64_t frame = time_.frameCount;
    if (endOfFrame) {
        // A wait begun in a phase before EndOfFrame is due at the end of the same frame; one begun
        // later takes the end of a later frame.
        return wait.kind == WaitKind::EndOfFrame &&
               (wait.frame < frame || wait.phase < FramePhase::EndOfFrame);
    }
    switch (wait.kind) {
        case WaitKind::NextFrame: return wait.frame < frame;
        case WaitKind::Seconds:
            // Even a zero wait lasts until another frame. With the slack, a deadline of 1.0 is met
            // at time 0.99999995.
            return wait.frame < frame && time_.time + kDeadlineSlack >= wait.deadline;
        // There is no frame check here, so a finished operation can resume its routine in the
        // frame the wait began.
        case WaitKind::Operation: return !wait.operation || wait.operation->isDone();
        default: return false;
    }
}

void RoutineScheduler::step(std::size_t index) {
    Routine::Handle h = entries_[index].handle;
    entries_[index].running = true;
    ++passDepth_;
    h.promise().wait = {};
    h.resume();
    --passDepth_;
    Entry& entry = entries_[index];  // the vector may have grown during the step
    entry.running = false;
    if (auto error = h.promise().error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            log_.error(fmt::format("{} [routine of {} on \"{}\"]", e.what(),
                                   entry.owner->typeName(), entry.owner->object().name()));
        } catch (...) {
            log_.error(fmt::format("unknown error [routine of {} on \"{}\"]",
                                   entry.owner->typeName(), entry.owner->object().name()));
        }
        end(entry);
    } else if (h.done() || entry.stopped) {
        // A routine stopped during its own step is destroyed only now, because a coroutine must be
        // suspended when it is destroyed.
        end(entry);
    }
}

// The null handle marks the entry as ended, so a second call does nothing and routineCount_ drops
// once per routine.
void RoutineScheduler::end(Entry& entry) {
    if (!entry.handle) return;
    entry.handle.destroy();
    entry.handle = {};
    --entry.owner->routineCount_;
}

void RoutineScheduler::resumeDue(bool endOfFrame) {
    // Routines started during the pass land beyond n; they have just had their first step and are
    // first checked in the next pass.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Entry& e = entries_[i];
        if (e.handle && !e.stopped && due(e.handle.promise().wait, endOfFrame)) step(i);
    }
    compact();
}

void RoutineScheduler::resumeFrameWaits() { resumeDue(false); }

void RoutineScheduler::resumeEndOfFrameWaits() { resumeDue(true); }

void RoutineScheduler::stopAllOf(Behaviour& owner) {
    if (owner.routineCount_ == 0) return;
    for (auto& e : entries_) {
        if (e.owner != &owner || !e.handle) continue;
        if (e.running)
            e.stopped = true;  // ended as soon as its current step returns
        else
            end(e);
    }
    compact();
}

void RoutineScheduler::stopRoutinesOfDying() {
    for (auto& e : entries_)
        if (e.handle && e.owner->dying_) {
            if (e.running)
                e.stopped = true;
            else
                end(e);
        }
    compact();
}

std::size_t RoutineScheduler::runningCount() const {
    std::size_t n = 0;
    for (const auto& e : entries_) n += e.handle ? 1 : 0;
    return n;
}

void RoutineScheduler::compact() {
    // A step on the stack still uses its index into entries_, and erasing would shift it.
    if (passDepth_ > 0) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
}

}  // namespace arl
