/*
 * Turns the callbacks of the AR cameras into one poll of the tracking source per engine frame. A
 * camera registers itself, and the first unpaused frame() starts the device and the source; each
 * poll then advances the source, passes its picture to the device and walks the targets before the
 * buttons. Names are looked up as source slots once and cached against the source version. The
 * registries allow items to be added or removed by the very callbacks a walk makes.
 */
#include "platform/ar/ar_tracker.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ar/ar_camera.h"
#include "platform/ar/target_handler.h"
#include "platform/ar/virtual_button.h"
#include "platform/core/lifecycle.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/device/application.h"
#include "platform/loop/engine.h"

namespace arl {

namespace {

// Destroyed at the end of this frame: not worth a call any more.
bool goingAway(const Component& c) {
    if (c.isDestroyPending()) return true;
    // Destroying a parent takes its children along, so a pending destroy anywhere up to the root
    // counts as well.
    for (const SceneObject* o = &c.object(); o; o = o->parent())
        if (o->isDestroyPending()) return true;
    return false;
}

// Started and pause listeners share one id space: the lowest bit tells the list.
constexpr ListenerId kPauseBit = 1;
// A signal's id 5 goes out as 10 for a started listener and as 11 for a pause listener; shifting
// either right by one gives 5 again.
ListenerId startedId(ListenerId signalId) { return signalId << 1; }
ListenerId pauseId(ListenerId signalId) { return (signalId << 1) | kPauseBit; }

// Runs `fn` guarded, so one faulty listener keeps no other from hearing: its error is
// reported under its owner or, without one, the AR camera that raised it.
template <class... Args>
auto guardedListener(Component* owner, const char* what, std::function<void(Args...)> fn) {
    // The owner is held as a plain pointer. That works because the listener is registered in the
    // signal under the same owner and goes when the owner is destroyed.
    return [owner, what, fn = std::move(fn)](ArCamera& camera, Args... args) {
        Component& reporter = owner ? *owner : camera;
        camera.engine().lifecycle().guarded(reporter, what, [&] { fn(args...); });
    };
}

}  // namespace

template <class T>
void ArTracker::Registry<T>::add(T& item) {
    // A second add of the same item changes nothing; a duplicate entry would be polled twice in a
    // frame.
    for (const auto& e : entries_)
        if (e.get() == &item) return;
    entries_.emplace_back(item);
}

template <class T>
void ArTracker::Registry<T>::remove(T& item) {
    for (auto& e : entries_)
        if (e.get() == &item) e.reset();
    // Entries are only erased when no walk is under way. Erasing entry 1 of 4 in mid-walk would
    // shift entry 2 into its place, so the walk would skip it, and would leave index 3 past the
    // end.
    if (walking_ == 0) std::erase_if(entries_, [](const WeakHandle<T>& e) { return !e; });
}

template <class T>
template <class F>
void ArTracker::Registry<T>::forEach(F&& f) {
    // A count rather than a flag, so the end of a nested walk does not compact the list under the
    // outer one.
    ++walking_;
    // Items registered during the walk wait for the next one.
    const std::size_t n = entries_.size();
    // Walks by index because `f` may add items, and growing the vector would invalidate iterators.
    for (std::size_t i = 0; i < n; ++i)
        if (T* item = entries_[i].get()) f(*item);
    --walking_;
    if (walking_ == 0) std::erase_if(entries_, [](const WeakHandle<T>& e) { return !e; });
}

ArTracker::ArTracker() : source_(std::make_unique<ScriptedTrackingSource>()) {}

ArTracker::~ArTracker() = default;

ScriptedTrackingSource& ArTracker::scripted() {
    auto* s = dynamic_cast<ScriptedTrackingSource*>(source_.get());
    if (!s) throw std::logic_error("the AR tracker does not use the scripted tracking source");
    return *s;
}

void ArTracker::useSource(std::unique_ptr<TrackingSource> source) {
    if (!source) source = std::make_unique<ScriptedTrackingSource>();
    // The old source is stopped before the assignment destroys it. The new one is started here
    // only if the tracker runs; otherwise start() does it later.
    if (started_) source_->stop();
    source_ = std::move(source);
    // Slots handed out by the old source mean nothing to the new one; the new number makes
    // resolve() ask again for each name.
    ++sourceVersion_;
    if (started_) source_->start();
}

ListenerId ArTracker::addStartedListener(StartedListener listener) {
    const ListenerId id =
        startedSignal_.add(guardedListener<>(nullptr, "OnTrackerStarted", listener));
    // The signal is only raised at a start, so a latecomer is called directly. The copy stored in
    // the signal serves later starts, which is why the listener is not moved into it.
    if (started_) listener();
    return startedId(id);
}

ListenerId ArTracker::addStartedListener(Component& owner, StartedListener listener) {
    const ListenerId id =
        startedSignal_.add(owner, guardedListener<>(&owner, "OnTrackerStarted", listener));
    if (started_) listener();
    return startedId(id);
}

ListenerId ArTracker::addPauseListener(PauseListener listener) {
    return pauseId(
        pauseSignal_.add(guardedListener<bool>(nullptr, "OnTrackerPause", std::move(listener))));
}

ListenerId ArTracker::addPauseListener(Component& owner, PauseListener listener) {
    return pauseId(pauseSignal_.add(
        owner, guardedListener<bool>(&owner, "OnTrackerPause", std::move(listener))));
}

bool ArTracker::removeListener(ListenerId id) {
    const ListenerId signalId = id >> 1;
    return (id & kPauseBit) ? pauseSignal_.remove(signalId) : startedSignal_.remove(signalId);
}

void ArTracker::addTarget(TargetHandler& target) { targets_.add(target); }
void ArTracker::removeTarget(TargetHandler& target) { targets_.remove(target); }
void ArTracker::addButton(VirtualButton& button) { buttons_.add(button); }
void ArTracker::removeButton(VirtualButton& button) { buttons_.remove(button); }

void ArTracker::cameraEnabled(ArCamera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), &camera) != cameras_.end()) return;
    // With no camera registered, nobody passed on pauses, so the first one takes the application's
    // present state.
    if (cameras_.empty()) paused_ = camera.engine().application().isPaused();
    cameras_.push_back(&camera);
}

void ArTracker::cameraDisabled(ArCamera& camera) {
    std::erase(cameras_, &camera);
    if (cameras_.empty()) stop();
}

void ArTracker::applicationPaused(ArCamera& camera, bool paused) {
    // Every registered camera may relay the same pause; only the first relay changes the flag, so
    // listeners hear it once.
    if (paused == paused_) return;
    paused_ = paused;
    if (!started_) return;
    // Only the device is stopped; the source just goes without polls, since frame() returns early
    // while paused. The device changes before the listeners run, so one that hears the resume can
    // already request a focus mode, which a stopped device refuses.
    if (paused)
        camera_.stop();
    else
        camera_.start();
    pauseSignal_.invoke(camera, paused);
}

void ArTracker::frame(ArCamera& camera) {
    Engine& engine = camera.engine();
    const std::uint64_t now = engine.time().frameCount;
    if (now == lastFrame_) return;  // several AR cameras: one poll per frame
    lastFrame_ = now;
    if (paused_) return;
    if (!started_) start(camera);
    // Unscaled time keeps the source advancing at real speed when the game's time scale is changed
    // or zero.
    source_->beginFrame(engine.time().unscaledDeltaTime);
    // Taken after beginFrame, so the device shows the picture belonging to this poll. A null
    // picture makes the device fall back to its still.
    camera_.seen_ = source_->cameraPicture();
    pollTargets(engine);
    pollButtons(engine);
}

void ArTracker::start(ArCamera& camera) {
    started_ = true;
    camera_.start();
    source_->start();
    startedSignal_.invoke(camera);
}

void ArTracker::stop() {
    // The last camera can go before any frame started the tracker; then there is nothing to stop.
    // Targets, buttons and listeners stay registered for the next start.
    if (!started_) return;
    started_ = false;
    camera_.stop();
    source_->stop();
}

void ArTracker::pollTargets(Engine& engine) {
    targets_.forEach([&](TargetHandler& target) {
        if (!target.isActiveAndEnabled() || goingAway(target)) return;
        const TrackingSlot slot = resolve(target.slot_, target.targetName(),
                                          [&](auto name) { return source_->targetSlot(name); });
        switch (target.observe(source_->targetStatus(slot))) {
            case TargetHandler::Change::None: break;
            // Hide switches the content off without a lost call.
            case TargetHandler::Change::Hide:
                engine.lifecycle().guarded(target, "OnTrackingStart",
                                           [&] { target.setContentEnabled(false); });
                break;
            case TargetHandler::Change::Found:
                engine.lifecycle().guarded(target, "OnTrackingFound",
                                           [&] { target.OnTrackingFound(); });
                break;
            case TargetHandler::Change::Lost:
                engine.lifecycle().guarded(target, "OnTrackingLost",
                                           [&] { target.OnTrackingLost(); });
                break;
        }
    });
}

void ArTracker::pollButtons(Engine& engine) {
    buttons_.forEach([&](VirtualButton& button) {
        if (!button.isActiveAndEnabled() || goingAway(button)) return;
        const TrackingSlot slot = resolve(button.slot_, button.buttonName(),
                                          [&](auto name) { return source_->buttonSlot(name); });
        const bool pressed = source_->isButtonPressed(slot);
        if (pressed == button.pressed_) return;
        // Only a change raises a callback: polls reading up, down, down, up give one press and one
        // release. The new state is stored first, so code run by the callback already finds it.
        button.pressed_ = pressed;
        if (pressed)
            engine.lifecycle().guarded(button, "OnButtonPressed",
                                       [&] { button.onPressed().invoke(button); });
        else
            engine.lifecycle().guarded(button, "OnButtonReleased",
                                       [&] { button.onReleased().invoke(button); });
    });
}

}  // namespace arl
