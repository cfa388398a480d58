/*
 * Plays a script by turning each due action into callbacks queued by frame and script line, then
 * running those of the coming frame. beforeFrame expands due actions through their event's
 * delivery, which queues parts by way of EventParts; the parts of one action share a Progress, so
 * the event's success is reported once. It must run before the engine advances, as the coming
 * frame is taken to be frameCount + 1. Queued callbacks keep references to the player and its
 * actions, so the player must not move or be destroyed while they wait.
 */
#include "cli/script_player.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "cli/moment.h"
#include "cli/script_events.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/loop/engine.h"

namespace arl::cli {

namespace {

// Frames a drag's moves take: one move a frame, at least one. The script reader bounds
// durations; the clamp keeps the count defined whatever an action holds.
std::uint64_t dragSteps(double duration, float frameTime) {
    // The floor of 1e-6 prevents a division by zero. With frames of 0.02 s, a drag of 0.5 s takes
    // 25 moves, and one of 0.005 s rounds to 0 and is raised to 1.
    const double steps = std::round(duration / std::max(static_cast<double>(frameTime), 1e-6));
    if (!(steps >= 1.0)) return 1;  // NaN too
    return static_cast<std::uint64_t>(std::min(steps, 1e15));
}
}  // namespace

ScriptPlayer::ScriptPlayer(InputScript script, Engine& engine, Report report,
                           std::string sourceName)
    : script_(std::move(script)),
      engine_(engine),
      input_(engine.input().script()),
      report_(std::move(report)),
      sourceName_(std::move(sourceName)) {}

void ScriptPlayer::schedule(Slot slot, Delivery delivery) {
    scheduled_.emplace(slot, std::move(delivery));
}

// An empty object path means the point is in pixels. For an object, x and y of its position are
// used and z is dropped. On false, `out` is left unset and must not be read.
bool ScriptPlayer::resolve(const ScriptPoint& point, glm::vec2& out) {
    if (point.objectPath.empty()) {
        out = point.pixels;
        return true;
    }
    if (SceneObject* o = engine_.find(point.objectPath)) {
        const glm::vec3 p = o->transform().position();
        out = {p.x, p.y};
        return true;
    }
    return false;
}

void ScriptPlayer::dragStep(Slot slot, glm::vec2 from, glm::vec2 to, std::uint64_t step,
                            std::uint64_t steps) {
    schedule(slot, [this, slot, from, to, step, steps] {
        // With 4 steps from x = 0 to x = 100 the moves go to 25, 50, 75 and 100. The last step
        // releases in the same frame as its move, at `to` itself and not at the interpolated
        // point.
        const float t = static_cast<float>(static_cast<double>(step) / static_cast<double>(steps));
        input_.pointerMove(from + (to - from) * t);
        if (step == steps)
            input_.pointerUp(to, script_.actions[slot.action].button);
        else
            dragStep({slot.frame + 1, slot.action}, from, to, step + 1, steps);
    });
}

void ScriptPlayer::tookEffect(const ScriptAction& action, Progress& progress,
                              std::optional<glm::vec2> at) {
    // Each placed part of a click or tap calls this, but only the first one reports.
    if (progress.reported) return;
    progress.reported = true;
    report_({action, at, {}});
}

void ScriptPlayer::skip(const ScriptAction& action, Progress& progress, const ScriptPoint& point) {
    skip(action, progress, fmt::format("no active object at '{}'", point.objectPath));
}

void ScriptPlayer::skip(const ScriptAction& action, Progress& progress, std::string why) {
    // Makes the later placed parts of this event return without acting.
    progress.skipped = true;
    report_({action, std::nullopt, std::move(why), progress.reported});
}

bool ScriptPlayer::due(const ScriptAction& action, float frameTime) const {
    // A recorded visit's events belong to frames; the others to moments.
    if (action.frame > 0) return action.frame <= engine_.time().frameCount + 1;
    return reached(engine_.time().time + frameTime, action.time);
}

void ScriptPlayer::beforeFrame(float frameTime) {
    // Stops at the first action that is not due, so a later line never overtakes an earlier one,
    // even if its own time has come.
    while (next_ < script_.actions.size() && due(script_.actions[next_], frameTime))
        expand(next_++, frameTime);

    const std::uint64_t frame = engine_.time().frameCount + 1;
    // Slot{frame + 1, 0} is the lowest slot of the following frame, so everything before it is
    // taken, including anything left from earlier frames.
    auto end = scheduled_.lower_bound(Slot{frame + 1, 0});
    // Deliveries may schedule more; take this frame's out first.
    std::vector<Delivery> due;
    for (auto it = scheduled_.begin(); it != end; ++it) due.push_back(std::move(it->second));
    scheduled_.erase(scheduled_.begin(), end);
    for (auto& d : due) d();
}

void ScriptPlayer::expand(std::size_t index, float frameTime) {
    const ScriptAction& a = script_.actions[index];
    EventParts parts(*this, index, frameTime);
    // `parts` lives only for this call, so callbacks copy what they need from it, such as the
    // shared progress.
    a.event->deliver(parts);
    // Events without a place take effect in the frame they are handed over for; the
    // others when their first part finds its place. Either way, in the script's order.
    if (!parts.placed_)
        schedule({parts.frame_, index},
                 [this, &a, progress = parts.progress_] { tookEffect(a, *progress); });
}

EventParts::EventParts(ScriptPlayer& player, std::size_t index, float frameTime)
    : player_(player),
      index_(index),
      frame_(player.engine_.time().frameCount + 1),
      frameTime_(frameTime),
      progress_(std::make_shared<Progress>()) {}

const ScriptAction& EventParts::action() const { return player_.script_.actions[index_]; }

void EventParts::at(std::uint64_t framesAfter, Part part) {
    ScriptPlayer& p = player_;
    // Runs whatever the event's progress says, and reports nothing itself.
    p.schedule({frame_ + framesAfter, index_},
               [part, reach = EventReach{p.engine_, p.input_, action()}] { part(reach); });
}

// Positions are looked up when the event happens, so later frames see moved objects.
void EventParts::atPlace(std::uint64_t framesAfter, PartAt part) {
    // Set while scheduling, not when the part runs, because expand reads it as soon as the
    // delivery returns.
    placed_ = true;
    ScriptPlayer& p = player_;
    p.schedule({frame_ + framesAfter, index_},
               [&p, part, progress = progress_, reach = EventReach{p.engine_, p.input_, action()}] {
                   if (progress->skipped) return;
                   glm::vec2 pixels;
                   if (!p.resolve(reach.action.at, pixels))
                       return p.skip(reach.action, *progress, reach.action.at);
                   part(reach, pixels);
                   p.tookEffect(reach.action, *progress, pixels);
               });
}

void EventParts::attempt(std::uint64_t framesAfter, Attempt part) {
    // Unlike atPlace, this does not look at `skipped`: each event in the table that uses an
    // attempt schedules just one part.
    placed_ = true;
    ScriptPlayer& p = player_;
    p.schedule({frame_ + framesAfter, index_},
               [&p, part, progress = progress_, reach = EventReach{p.engine_, p.input_, action()}] {
                   std::string why = part(reach);
                   if (why.empty())
                       p.tookEffect(reach.action, *progress);
                   else
                       p.skip(reach.action, *progress, std::move(why));
               });
}

void EventParts::drag() {
    placed_ = true;
    ScriptPlayer& p = player_;
    const ScriptAction& a = action();
    // From and to are fixed when the drag begins.
    glm::vec2 from, to;
    // This runs during expansion, before any of this frame's deliveries, so it does not see what
    // they change. `to` is looked up only if `from` was found.
    const ScriptPoint* missing = !p.resolve(a.at, from) ? &a.at
                                 : !p.resolve(a.to, to) ? &a.to
                                                        : nullptr;
    if (missing) {
        // The skip is queued, not reported at once, so that it keeps its place among the reports
        // of other lines.
        p.schedule({frame_, index_}, [&p, &a, progress = progress_, point = *missing] {
            p.skip(a, *progress, point);
        });
        return;
    }
    p.schedule({frame_, index_}, [&p, &a, progress = progress_, from] {
        p.input_.pointerDown(from, a.button);
        p.tookEffect(a, *progress, from);
    });
    // Moves begin one frame after the press: a drag of 25 steps due in frame 10 moves in frames 11
    // to 35 and lets go in 35.
    p.dragStep({frame_ + 1, index_}, from, to, 1, dragSteps(a.duration, frameTime_));
}

}  // namespace arl::cli
