/*
 * Turns timed script actions into input, tracking and location calls on the engine, frame by
 * frame. Ahead of a frame, beforeFrame() expands the actions that fall due into deliveries,
 * closures keyed by frame and script position, then takes out and runs those of the coming frame.
 * The parts of one action share a Progress, through which a missed object stops the later parts.
 * Deliveries hold the player's address and references into its script, so the player has to stay
 * in place while they wait.
 */
#include "cli/script_player.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/ar/ar_tracker.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/device/location_service.h"
#include "platform/input/input.h"
#include "platform/loop/engine.h"

namespace arl::cli {

namespace {
constexpr double kTimeSlack = 1e-9;

// Frames a drag's moves take: one move a frame, at least one. The script reader bounds
// durations; the clamp keeps the count defined whatever an action holds.
std::uint64_t dragSteps(double duration, float frameTime) {
    // A drag of 0.5 seconds at 0.02 a frame takes 25 steps; one of 0 seconds rounds to 0 and takes
    // 1. The lower bound on the frame time keeps a zero from being the divisor.
    const double steps = std::round(duration / std::max(static_cast<double>(frameTime), 1e-6));
    if (!(steps >= 1.0)) return 1;  // NaN too
    return static_cast<std::uint64_t>(std::min(steps, 1e15));
}

// Kinds that report for themselves once their place is found. expand() gives the rest a separate
// reporting delivery, so a placed kind left out here would, when skipped, still be reported as
// having taken effect.
bool hasPlace(ScriptAction::Kind kind) {
    using Kind = ScriptAction::Kind;
    switch (kind) {
        case Kind::PointerDown:
        case Kind::PointerMove:
        case Kind::PointerUp:
        case Kind::Click:
        case Kind::Drag:
        case Kind::TouchBegin:
        case Kind::TouchMove:
        case Kind::TouchEnd:
        case Kind::Tap:
        case Kind::DoubleTap: return true;
        default: return false;
    }
}
}  // namespace

ScriptPlayer::ScriptPlayer(InputScript script, Engine& engine, Report report,
                           std::string sourceName)
    : script_(std::move(script)),
      engine_(engine),
      report_(std::move(report)),
      sourceName_(std::move(sourceName)) {}

void ScriptPlayer::schedule(Slot slot, Delivery delivery) {
    scheduled_.emplace(slot, std::move(delivery));
}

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
    ScriptedInput& input = engine_.input().script();
    schedule(slot, [this, &input, slot, from, to, step, steps] {
        // Divided as doubles, since a float cannot hold large step counts exactly. Over 25 steps
        // from x 100 to 200, step 1 moves to 104 and step 25 to 200.
        const float t = static_cast<float>(static_cast<double>(step) / static_cast<double>(steps));
        input.pointerMove(from + (to - from) * t);
        // The last move and the release share a frame. The release gets `to` itself, as the
        // interpolated point may be a rounding away from it.
        if (step == steps)
            input.pointerUp(to, script_.actions[slot.action].button);
        else
            dragStep({slot.frame + 1, slot.action}, from, to, step + 1, steps);
    });
}

void ScriptPlayer::tookEffect(const ScriptAction& action, Progress& progress,
                              std::optional<glm::vec2> at) {
    if (progress.reported) return;
    progress.reported = true;
    report_({action, at, {}});
}

void ScriptPlayer::skip(const ScriptAction& action, Progress& progress, const ScriptPoint& point) {
    progress.skipped = true;
    report_({action, std::nullopt, fmt::format("no active object at '{}'", point.objectPath)});
}

void ScriptPlayer::beforeFrame(float frameTime) {
    const double frameEnd = engine_.time().time + frameTime;
    // Expansion comes first because it can add deliveries for this very frame. The loop stops at
    // the first action that is not due, so the script has to be in time order.
    while (next_ < script_.actions.size() && script_.actions[next_].time <= frameEnd + kTimeSlack)
        expand(next_++, frameTime);

    const std::uint64_t frame = engine_.time().frameCount + 1;
    // The first slot of the next frame: everything before it is taken, whatever its place in the
    // script.
    auto end = scheduled_.lower_bound(Slot{frame + 1, 0});
    // Deliveries may schedule more; take this frame's out first.
    std::vector<Delivery> due;
    for (auto it = scheduled_.begin(); it != end; ++it) due.push_back(std::move(it->second));
    scheduled_.erase(scheduled_.begin(), end);
    for (auto& d : due) d();
}

void ScriptPlayer::expand(std::size_t index, float frameTime) {
    using Kind = ScriptAction::Kind;
    const ScriptAction& a = script_.actions[index];
    const std::uint64_t f = engine_.time().frameCount + 1;
    ScriptedInput& input = engine_.input().script();
    auto at = [this, index](std::uint64_t frame, Delivery delivery) {
        schedule({frame, index}, std::move(delivery));
    };
    // Shared, because the parts of one action run in different frames, after expand() has
    // returned.
    auto progress = std::make_shared<Progress>();
    // Positions are looked up when the event happens, so later frames see moved objects.
    auto withPoint = [this, &a, progress](const ScriptPoint& p, auto deliver) {
        return [this, &a, progress, p, deliver] {
            if (progress->skipped) return;
            glm::vec2 pixels;
            if (!resolve(p, pixels)) return skip(a, *progress, p);
            deliver(pixels);
            tookEffect(a, *progress, pixels);
        };
    };
    switch (a.kind) {
        case Kind::PointerDown:
            at(f,
               withPoint(a.at, [&input, b = a.button](glm::vec2 p) { input.pointerDown(p, b); }));
            break;
        case Kind::PointerMove:
            at(f, withPoint(a.at, [&input](glm::vec2 p) { input.pointerMove(p); }));
            break;
        case Kind::PointerUp:
            at(f, withPoint(a.at, [&input, b = a.button](glm::vec2 p) { input.pointerUp(p, b); }));
            break;
        case Kind::Click:
            // Press and release go to successive frames, so one frame runs with the button held.
            // Each looks its object up anew and follows it if it moved.
            at(f,
               withPoint(a.at, [&input, b = a.button](glm::vec2 p) { input.pointerDown(p, b); }));
            at(f + 1,
               withPoint(a.at, [&input, b = a.button](glm::vec2 p) { input.pointerUp(p, b); }));
            break;
        case Kind::Drag: {
            // From and to are fixed when the drag begins.
            glm::vec2 from, to;
            // If the start is missing, the end is not looked up and the skip names the start. The
            // skip is itself a delivery, so it is reported in script order with the frame's other
            // events.
            const ScriptPoint* missing = !resolve(a.at, from) ? &a.at
                                         : !resolve(a.to, to) ? &a.to
                                                              : nullptr;
            if (missing) {
                at(f, [this, &a, progress, p = *missing] { skip(a, *progress, p); });
                break;
            }
            at(f, [this, &a, progress, &input, from] {
                input.pointerDown(from, a.button);
                tookEffect(a, *progress, from);
            });
            // Pressed in frame 61, a drag of 25 steps moves in frames 62 to 86 and lets go in 86.
            dragStep({f + 1, index}, from, to, 1, dragSteps(a.duration, frameTime));
            break;
        }
        case Kind::MouseMove: {
            const glm::vec2 delta{a.vector.x, a.vector.y};
            at(f, [this, &input, delta] {
                input.pointerMove(engine_.input().pointerPosition() + delta);
            });
            break;
        }
        case Kind::TouchBegin:
            at(f, withPoint(a.at, [&input, a](glm::vec2 p) { input.touchBegin(a.finger, p); }));
            break;
        case Kind::TouchMove:
            at(f, withPoint(a.at, [&input, a](glm::vec2 p) { input.touchMove(a.finger, p); }));
            break;
        case Kind::TouchEnd:
            at(f, withPoint(a.at, [&input, a](glm::vec2 p) { input.touchEnd(a.finger, p); }));
            break;
        case Kind::Tap:
        case Kind::DoubleTap: {
            const int taps = a.kind == Kind::Tap ? 1 : 2;
            for (int i = 0; i < taps; ++i) {
                // A double tap due in frame 10 touches in 10, lifts in 11, touches again in 12 and
                // lifts in 13.
                const std::uint64_t begin = f + static_cast<std::uint64_t>(2 * i);
                at(begin, withPoint(a.at, [&input](glm::vec2 p) { input.touchBegin(0, p); }));
                at(begin + 1, withPoint(a.at, [&input](glm::vec2 p) { input.touchEnd(0, p); }));
            }
            break;
        }
        case Kind::KeyDown: at(f, [&input, a] { input.keyDown(a.key); }); break;
        case Kind::KeyUp: at(f, [&input, a] { input.keyUp(a.key); }); break;
        case Kind::Acceleration: at(f, [&input, a] { input.acceleration(a.vector); }); break;
        case Kind::TargetFound:
            at(f, [this, a] { engine_.tracker().scripted().findTarget(a.name); });
            break;
        case Kind::TargetLost:
            at(f, [this, a] { engine_.tracker().scripted().loseTarget(a.name); });
            break;
        case Kind::ButtonPressed:
            at(f, [this, a] { engine_.tracker().scripted().pressButton(a.name); });
            break;
        case Kind::ButtonReleased:
            at(f, [this, a] { engine_.tracker().scripted().releaseButton(a.name); });
            break;
        case Kind::Pause: at(f, [&input] { input.pause(); }); break;
        case Kind::Resume: at(f, [&input] { input.resume(); }); break;
        case Kind::Quit: at(f, [&input] { input.quit(); }); break;
        case Kind::LocationEnable:
        case Kind::LocationDisable:
            at(f, [this, enable = a.kind == Kind::LocationEnable] {
                engine_.location().setEnabledByUser(enable);
            });
            break;
        case Kind::LocationStatusSet:
            at(f, [this, status = a.locationStatus] { engine_.location().setStatus(status); });
            break;
        case Kind::LocationFixSet:
            at(f, [this, fix = a.fix] { engine_.location().setFix(fix); });
            break;
    }
    // Events without a place take effect in the frame they are handed over for; the
    // others when their first part finds its place. Either way, in the script's order.
    if (!hasPlace(a.kind)) at(f, [this, &a, progress] { tookEffect(a, *progress); });
}

}  // namespace arl::cli
