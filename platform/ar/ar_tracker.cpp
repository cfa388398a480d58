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
    for (const SceneObject* o = &c.object(); o; o = o->parent())
        if (o->isDestroyPending()) return true;
    return false;
}

}  // namespace

template <class T>
void ArTracker::Registry<T>::add(T& item) {
    for (const auto& e : entries_)
        if (e.item == &item) return;
    entries_.push_back({&item, item.liveness()});
}

template <class T>
void ArTracker::Registry<T>::remove(T& item) {
    for (auto& e : entries_) {
        if (e.item != &item) continue;
        e.item = nullptr;
        dirty_ = true;
    }
    if (walking_ == 0 && dirty_) {
        std::erase_if(entries_, [](const Entry& e) { return e.item == nullptr; });
        dirty_ = false;
    }
}

template <class T>
template <class F>
void ArTracker::Registry<T>::forEach(F&& f) {
    ++walking_;
    // Items registered during the walk wait for the next one.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry e = entries_[i];
        if (e.item && e.alive->alive) f(*e.item);
    }
    --walking_;
    if (walking_ == 0) {
        std::erase_if(entries_, [](const Entry& e) { return !e.item || !e.alive->alive; });
        dirty_ = false;
    }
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
    if (started_) source_->stop();
    source_ = std::move(source);
    if (started_) source_->start();
}

ListenerId ArTracker::addStartedListener(StartedListener listener) {
    startedListeners_.push_back({++lastListenerId_, nullptr, nullptr, listener});
    if (started_) listener();
    return lastListenerId_;
}

ListenerId ArTracker::addStartedListener(Component& owner, StartedListener listener) {
    startedListeners_.push_back({++lastListenerId_, &owner, owner.liveness(), listener});
    if (started_) listener();
    return lastListenerId_;
}

ListenerId ArTracker::addPauseListener(PauseListener listener) {
    pauseListeners_.push_back({++lastListenerId_, nullptr, nullptr, std::move(listener)});
    return lastListenerId_;
}

ListenerId ArTracker::addPauseListener(Component& owner, PauseListener listener) {
    pauseListeners_.push_back({++lastListenerId_, &owner, owner.liveness(), std::move(listener)});
    return lastListenerId_;
}

bool ArTracker::removeListener(ListenerId id) {
    auto clear = [id](auto& list) {
        for (auto& l : list) {
            if (l.id == id && l.fn) {
                l.fn = nullptr;
                return true;
            }
        }
        return false;
    };
    const bool found = clear(startedListeners_) || clear(pauseListeners_);
    dropRemovedListeners();
    return found;
}

void ArTracker::dropRemovedListeners() {
    if (raising_ > 0) return;
    auto gone = [](const auto& l) { return !l.fn || (l.ownerAlive && !l.ownerAlive->alive); };
    std::erase_if(startedListeners_, gone);
    std::erase_if(pauseListeners_, gone);
}

template <class... Args>
void ArTracker::raise(std::vector<Listener<Args...>>& listeners, ArCamera& camera, const char* what,
                      Args... args) {
    ++raising_;
    const std::size_t n = listeners.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!listeners[i].fn) continue;
        if (listeners[i].ownerAlive && !listeners[i].ownerAlive->alive) continue;
        // A copy: the listener may remove itself or add others.
        auto fn = listeners[i].fn;
        Component& reporter = listeners[i].owner ? *listeners[i].owner : camera;
        camera.engine().lifecycle().guarded(reporter, what, [&] { fn(args...); });
    }
    --raising_;
    dropRemovedListeners();
}

void ArTracker::addTarget(TargetHandler& target) { targets_.add(target); }
void ArTracker::removeTarget(TargetHandler& target) { targets_.remove(target); }
void ArTracker::addButton(VirtualButton& button) { buttons_.add(button); }
void ArTracker::removeButton(VirtualButton& button) { buttons_.remove(button); }

void ArTracker::cameraEnabled(ArCamera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), &camera) != cameras_.end()) return;
    if (cameras_.empty()) paused_ = camera.engine().application().isPaused();
    cameras_.push_back(&camera);
}

void ArTracker::cameraDisabled(ArCamera& camera) {
    std::erase(cameras_, &camera);
    if (cameras_.empty()) stop();
}

void ArTracker::applicationPaused(ArCamera& camera, bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (!started_) return;
    if (paused)
        camera_.stop();
    else
        camera_.start();
    raise(pauseListeners_, camera, "OnTrackerPause", paused);
}

void ArTracker::frame(ArCamera& camera) {
    Engine& engine = camera.engine();
    const std::uint64_t now = engine.time().frameCount;
    if (now == lastFrame_) return;  // several AR cameras: one poll per frame
    lastFrame_ = now;
    if (paused_) return;
    if (!started_) start(camera);
    source_->beginFrame(engine.time().unscaledDeltaTime);
    pollTargets(engine);
    pollButtons(engine);
}

void ArTracker::start(ArCamera& camera) {
    started_ = true;
    camera_.start();
    source_->start();
    raise(startedListeners_, camera, "OnTrackerStarted");
}

void ArTracker::stop() {
    if (!started_) return;
    started_ = false;
    camera_.stop();
    source_->stop();
}

void ArTracker::pollTargets(Engine& engine) {
    targets_.forEach([&](TargetHandler& target) {
        if (!target.isActiveAndEnabled() || goingAway(target)) return;
        switch (target.observe(source_->targetStatus(target.targetName()))) {
            case TargetHandler::Change::None: break;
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
        const bool pressed = source_->isButtonPressed(button.buttonName());
        if (pressed == button.pressed_) return;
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
