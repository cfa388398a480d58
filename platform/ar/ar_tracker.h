#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ar/ar_camera_device.h"
#include "platform/ar/tracking_source.h"
#include "platform/core/engine_object.h"
#include "platform/core/signal.h"

namespace arl {

class ArCamera;
class Component;
class Engine;
class TargetHandler;
class VirtualButton;

// The engine's AR tracking service. It runs while an AR camera (ArCamera) is enabled in
// a live scene: it starts in that camera's first Update, after the Start callbacks of
// that frame, and stops when the last AR camera goes away. While it runs and the
// application is not paused it polls its tracking source once per frame, in the AR
// camera's Update: each enabled target handler learns its status (found and lost calls),
// then each enabled virtual button its state (pressed and released callbacks).
//
// Started and pause listeners live as long as the engine; a listener added for a
// component is dropped when that component is destroyed, so scene behaviours may keep
// their registrations for their whole life. A started listener added while the tracker
// already runs is called at once as well.
class ArTracker {
public:
    using StartedListener = std::function<void()>;
    using PauseListener = std::function<void(bool paused)>;

    ArTracker();
    ~ArTracker();
    ArTracker(const ArTracker&) = delete;
    ArTracker& operator=(const ArTracker&) = delete;

    // The source polled each frame; the scripted one unless replaced.
    TrackingSource& source() { return *source_; }
    // The scripted source; throws std::logic_error when another source replaced it.
    ScriptedTrackingSource& scripted();
    void useSource(std::unique_ptr<TrackingSource> source);

    bool isStarted() const { return started_; }
    bool isPaused() const { return paused_; }
    ArCameraDevice& camera() { return camera_; }

    ListenerId addStartedListener(StartedListener listener);
    ListenerId addStartedListener(Component& owner, StartedListener listener);
    // Raised with true when the running tracker pauses with the application, with false
    // when it resumes (the camera is back by then, in its default focus mode).
    ListenerId addPauseListener(PauseListener listener);
    ListenerId addPauseListener(Component& owner, PauseListener listener);
    bool removeListener(ListenerId id);

private:
    friend class ArCamera;
    friend class TargetHandler;
    friend class VirtualButton;

    // Registered components, skipped once gone; removal while the list is walked only
    // clears the entry.
    template <class T>
    class Registry {
    public:
        void add(T& item);
        void remove(T& item);
        template <class F>
        void forEach(F&& f);

    private:
        std::vector<WeakHandle<T>> entries_;
        int walking_ = 0;
    };

    // Called by the AR cameras, the target handlers and the virtual buttons.
    void cameraEnabled(ArCamera& camera);
    void cameraDisabled(ArCamera& camera);
    void applicationPaused(ArCamera& camera, bool paused);
    void frame(ArCamera& camera);
    void addTarget(TargetHandler& target);
    void removeTarget(TargetHandler& target);
    void addButton(VirtualButton& button);
    void removeButton(VirtualButton& button);

    void start(ArCamera& camera);
    void stop();
    void pollTargets(Engine& engine);
    void pollButtons(Engine& engine);
    // The slot the source gave `name`, asked again only when the name or the source
    // changed since.
    template <class Ask>
    TrackingSlot resolve(TrackingSlotCache& cache, const std::string& name, Ask ask) {
        if (cache.source != sourceVersion_ || cache.name != name)
            cache = {name, ask(std::string_view(name)), sourceVersion_};
        return cache.slot;
    }

    std::unique_ptr<TrackingSource> source_;
    std::uint32_t sourceVersion_ = 1;  // counts the sources used, so slots can be told apart
    ArCameraDevice camera_;
    bool started_ = false;
    bool paused_ = false;
    std::uint64_t lastFrame_ = 0;
    std::vector<ArCamera*> cameras_;
    Registry<TargetHandler> targets_;
    Registry<VirtualButton> buttons_;
    // Raised with the AR camera whose frame raises them, which reports the errors of
    // listeners without an owner.
    Signal<ArCamera&> startedSignal_;
    Signal<ArCamera&, bool> pauseSignal_;
};

}  // namespace arl
