/*
 * Runs coroutines across frames: each entry pairs a handle with a copy of its last wait, and a
 * pass resumes the entries whose wait is over. Both start() and resumeDue() go through step(),
 * which either ends the entry or records its next wait. While passDepth_ is above zero, ended
 * entries are only emptied, so indices stay valid when a routine starts or stops others; compact()
 * erases them after the outermost pass.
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

bool RoutineScheduler::due(const Entry& e, bool endOfFrame, const Moment& at) {
    if (endOfFrame) {
        // A wait begun before the EndOfFrame phase of frame 7 ends in frame 7; one begun during
        // that phase is held until frame 8.
        return e.kind == WaitKind::EndOfFrame &&
               (e.frame < at.frame || e.phase < FramePhase::EndOfFrame);
    }
    switch (e.kind) {
        case WaitKind::NextFrame: return e.frame < at.frame;
        // The frame test makes even a wait of zero seconds last until a later frame.
        case WaitKind::Seconds: return e.frame < at.frame && at.time + kDeadlineSlack >= e.deadline;
        // No frame test here: an operation done early enough can resume its routine in the frame
        // it began waiting.
        case WaitKind::Operation: return !e.operation || e.operation->isDone();
        default: return false;
    }
}

// Inline: it runs for every due routine, and the resume is most of its work.
inline void RoutineScheduler::step(std::size_t index, const Moment& at) {
    const Routine::Handle h = entries_[index].handle;
    entries_[index].running = true;
    // The old wait is uncounted and cleared before the resume, so an end() after this step cannot
    // subtract it a second time.
    if (entries_[index].kind == WaitKind::EndOfFrame) --endOfFrameWaits_;
    entries_[index].kind = WaitKind::None;
    h.resume();
    Entry& entry = entries_[index];  // the vector may have grown during the step
    entry.running = false;
    // Tested in place: copying the exception pointer costs a call, every step.
    Routine::promise_type& promise = h.promise();
    // A routine stopped during its own step ends here even if it asked for another wait; that
    // request is never copied, so no count needs undoing.
    if (promise.error || h.done() || entry.stopped) [[unlikely]] {
        // Reported first, because end() destroys the frame that holds the exception.
        if (promise.error) report(entry, promise.error);
        end(entry);
        return;
    }
    // The wait begins now: this frame, this moment.
    const WaitRequest& wait = promise.wait;
    entry.kind = wait.kind;
    entry.phase = at.phase;
    entry.frame = at.frame;
    switch (wait.kind) {
        case WaitKind::EndOfFrame: ++endOfFrameWaits_; break;
        case WaitKind::Seconds: entry.deadline = at.time + wait.seconds; break;
        case WaitKind::Operation: entry.operation = wait.operation; break;
        default: break;
    }
}

void RoutineScheduler::start(Behaviour& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return;
    // The entry owns the frame from here on. The owner's count goes up before the step because
    // end() lowers it if the routine finishes without waiting.
    entries_.push_back({.handle = h, .owner = &owner});
    ++owner.routineCount_;
    ++passDepth_;
    step(entries_.size() - 1, now());
    --passDepth_;
    compact();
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

// The null handle left behind makes passes skip the entry until it is erased. The routine must be
// suspended: destroying a coroutine while it executes is undefined behaviour.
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
    // Read once: no step of a routine moves the clock or the frame's phase.
    const Moment at = now();
    const double reached = at.time + kDeadlineSlack;
    // Fixed before the loop: routines started during this pass have already run their first step
    // and are left for a later one.
    const std::size_t n = entries_.size();
    ++passDepth_;
    for (std::size_t i = 0; i < n; ++i) {
        const Entry& e = entries_[i];
        if (!e.handle || e.stopped) continue;
        // The common waits, decided here without a call.
        bool isDue = false;
        if (endOfFrame)
            isDue = due(e, true, at);
        else if (e.kind == WaitKind::NextFrame)
            isDue = e.frame < at.frame;
        else if (e.kind == WaitKind::Seconds)
            isDue = e.frame < at.frame && reached >= e.deadline;
        else
            isDue = due(e, false, at);
        if (isDue) step(i, at);
    }
    --passDepth_;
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

// Reads dying_ and lowers routineCount_ through the owner pointer, so it has to run while the
// owners still exist.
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
    if (passDepth_ > 0 || !anyEnded_) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
    anyEnded_ = false;
}

}  // namespace arl
