/*
 * Keeps started routines in one list and resumes those whose wait is over. A step runs a coroutine
 * to its next suspension, then files what it asked for with the current frame and phase, which the
 * due test later compares with the clock. Routines may start or stop others while they run, so
 * ended entries are only emptied during a step, and compact removes them once no step is in
 * progress.
 */
#include "platform/core/routine_scheduler.h"

#include <fmt/format.h>

#include "platform/core/component.h"
#include "platform/core/lifecycle.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace arl {

namespace {
// Running time accumulates frame times in floating point; a deadline that the sum
// misses by rounding alone still counts as reached.
constexpr double kDeadlineSlack = 1e-7;
}  // namespace

FramePool& framePoolOf(const Behaviour& owner) {
    return owner.object().scene().lifecycle().routines().framePool();
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
}

void RoutineScheduler::start(Behaviour& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return;
    entries_.push_back({&owner, h});
    // Counted before the first step, because a routine that finishes in that step is uncounted by
    // end.
    ++owner.routineCount_;
    step(entries_.size() - 1);
    compact();
}

bool RoutineScheduler::due(const Entry& e, bool endOfFrame) const {
    const std::uint64_t frame = time_.frameCount;
    if (endOfFrame) {
        // A wait made earlier in this frame is due at its end; one made in the end-of-frame phase
        // itself holds until a later frame.
        return e.kind == WaitKind::EndOfFrame &&
               (e.frame < frame || e.phase < FramePhase::EndOfFrame);
    }
    switch (e.kind) {
        case WaitKind::NextFrame: return e.frame < frame;
        // Asked at time 2.0 for 0.5 seconds, the deadline is 2.5, and a clock of 2.49999995
        // passes. The frame test makes even a wait of zero seconds last until a later frame.
        case WaitKind::Seconds: return e.frame < frame && time_.time + kDeadlineSlack >= e.deadline;
        // No frame test here: a routine may resume in the same frame it began waiting, if the
        // operation is done by then.
        case WaitKind::Operation: return !e.operation || e.operation->isDone();
        default: return false;
    }
}

void RoutineScheduler::step(std::size_t index) {
    Routine::Handle h = entries_[index].handle;
    entries_[index].running = true;
    ++passDepth_;
    // The old wait is taken off the count and cleared before resuming, so end does not subtract it
    // again.
    if (entries_[index].kind == WaitKind::EndOfFrame) --endOfFrameWaits_;
    entries_[index].kind = WaitKind::None;
    h.resume();
    --passDepth_;
    Entry& entry = entries_[index];  // the vector may have grown during the step
    entry.running = false;
    // Tested in place: copying the exception pointer costs a call, every step.
    if (h.promise().error) {
        report(entry, h.promise().error);
        end(entry);
        return;
    }
    // A stop asked for while the routine ran takes effect here, because a coroutine can only be
    // destroyed while suspended.
    if (h.done() || entry.stopped) {
        end(entry);
        return;
    }
    // The wait begins now: this frame, this moment.
    const WaitRequest& wait = h.promise().wait;
    entry.kind = wait.kind;
    if (wait.kind == WaitKind::EndOfFrame) ++endOfFrameWaits_;
    entry.phase = phase_;
    entry.frame = time_.frameCount;
    if (wait.kind == WaitKind::Seconds) entry.deadline = time_.time + wait.seconds;
    if (wait.kind == WaitKind::Operation) entry.operation = wait.operation;
}

void RoutineScheduler::report(const Entry& entry, const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        log_.error(fmt::format("{} [routine of {} on \"{}\"]", e.what(), entry.owner->typeName(),
                               entry.owner->object().name()));
    } catch (...) {
        log_.error(fmt::format("unknown error [routine of {} on \"{}\"]", entry.owner->typeName(),
                               entry.owner->object().name()));
    }
}

void RoutineScheduler::end(Entry& entry) {
    if (!entry.handle) return;
    if (entry.kind == WaitKind::EndOfFrame) --endOfFrameWaits_;
    entry.kind = WaitKind::None;
    entry.handle.destroy();
    entry.handle = {};
    --entry.owner->routineCount_;
    anyEnded_ = true;
}

void RoutineScheduler::resumeDue(bool endOfFrame) {
    // Routines started during the pass are appended past n and left alone; they have already had
    // their first step.
    const std::size_t n = entries_.size();
    const std::uint64_t frame = time_.frameCount;
    for (std::size_t i = 0; i < n; ++i) {
        const Entry& e = entries_[i];
        if (!e.handle || e.stopped) continue;
        // The common wait, decided here without a call.
        const bool isDue =
            !endOfFrame && e.kind == WaitKind::NextFrame ? e.frame < frame : due(e, endOfFrame);
        if (isDue) step(i);
    }
    compact();
}

void RoutineScheduler::resumeFrameWaits() { resumeDue(false); }

void RoutineScheduler::resumeEndOfFrameWaits() {
    if (endOfFrameWaits_ > 0) resumeDue(true);
}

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
    // One sweep of the list serves however many behaviours are dying.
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
    // Erasing during a step would shift the indices that the step and resumeDue still hold.
    if (passDepth_ > 0 || !anyEnded_) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
    anyEnded_ = false;
}

}  // namespace arl
