/*
 * Moves behaviours through waking, enabling, starting, phase calls and destruction, using flags on
 * each behaviour to decide which callback is due. `wake` comes before `enable`; a first enable
 * queues the behaviour for `runStart`, and only after its Start does it join the phase lists that
 * `runPhase` walks. Disabling takes it out of those lists, and a later enable puts it straight
 * back. `destroyNow` marks a whole batch as dying first, then runs the callbacks, clears the lists
 * and frees.
 */
#include "platform/core/lifecycle.h"

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace arl {

namespace {

// Indexed by `Phase`, so the order must match the enum.
constexpr std::string_view kPhaseNames[] = {"FixedUpdate", "Update", "LateUpdate", "OnRenderObject",
                                            "OnPostRender"};

void callPhase(Behaviour& b, Phase phase) {
    switch (phase) {
        case Phase::FixedUpdate: b.FixedUpdate(); break;
        case Phase::Update: b.Update(); break;
        case Phase::LateUpdate: b.LateUpdate(); break;
        case Phase::RenderObject: b.OnRenderObject(); break;
        case Phase::PostRender: b.OnPostRender(); break;
        case Phase::Count: break;
    }
}

bool isLive(const SceneObject& object) { return object.scene().isLive(); }

// Destroying an object takes everything below it too, so none of it may wake any more.
bool isBeingDestroyed(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (o->isDestroyPending()) return true;
    return false;
}

}  // namespace

void Lifecycle::reportError(Component& c, std::string_view callback, std::string_view what) {
    log_.error(
        fmt::format("{} [{}.{} on \"{}\"]", what, c.typeName(), callback, c.object().name()));
}

void Lifecycle::wake(Behaviour& b) {
    if (b.awoken_ || b.dying_) return;
    // Set before the callback, so an Awake that throws or leads back here is not run twice. The
    // order number follows waking, not construction.
    b.awoken_ = true;
    b.creationOrder_ = nextCreationOrder_++;
    all_.push_back(&b);
    guarded(b, "Awake", [&] { b.Awake(); });
}

void Lifecycle::enable(Behaviour& b) {
    if (b.enableCalled_ || !b.awoken_ || !b.enabled_ || b.dying_ || !b.object().activeInHierarchy())
        return;
    // Set before OnEnable runs, so a behaviour that switches itself off inside it gets its
    // OnDisable.
    b.enableCalled_ = true;
    if (b.started_) {
        joinPhases(b);
    } else if (!b.startQueued_) {
        // Disabling does not take a behaviour out of the queue, so this flag keeps off, on, off,
        // on before `runStart` from queuing it twice.
        b.startQueued_ = true;
        pendingStart_.push_back(&b);
    }
    guarded(b, "OnEnable", [&] { b.OnEnable(); });
}

void Lifecycle::disable(Behaviour& b) {
    if (!b.enableCalled_) return;
    b.enableCalled_ = false;
    leavePhases(b);
    guarded(b, "OnDisable", [&] { b.OnDisable(); });
}

void Lifecycle::joinPhases(Behaviour& b) {
    for (std::size_t p = 0; p < phases_.size(); ++p) {
        const auto bit = static_cast<std::uint8_t>(1u << p);
        // With `unusedPhases_` 0b100 and `inPhases_` 0b010, the third list is skipped as unused
        // and the second as already joined.
        if ((b.unusedPhases_ | b.inPhases_) & bit) continue;
        b.inPhases_ |= bit;
        phases_[p].add(&b, b.creationOrder_);
    }
}

void Lifecycle::leavePhases(Behaviour& b) {
    for (std::size_t p = 0; p < phases_.size(); ++p) {
        const auto bit = static_cast<std::uint8_t>(1u << p);
        if (!(b.inPhases_ & bit)) continue;
        b.inPhases_ &= static_cast<std::uint8_t>(~bit);
        // Dying behaviours leave all together when their batch is dropped.
        if (b.dying_)
            listsWithDying_ |= bit;
        else
            phases_[p].remove(&b, b.creationOrder_);
    }
}

// Leaves `unusedPhases_` alone: unless that bit is set as well, the next `joinPhases` adds the
// behaviour back.
void Lifecycle::dropFromPhase(Behaviour& b, Phase phase) {
    const auto bit = static_cast<std::uint8_t>(1u << index(phase));
    if (!(b.inPhases_ & bit)) return;
    b.inPhases_ &= static_cast<std::uint8_t>(~bit);
    phases_[index(phase)].remove(&b, b.creationOrder_);
}

void Lifecycle::componentAdded(Component& component) {
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (!b || !isLive(component.object()) || !component.object().activeInHierarchy() ||
        isBeingDestroyed(component.object()))
        return;
    wake(*b);
    enable(*b);
}

void Lifecycle::behaviourEnabledChanged(Behaviour& b) {
    // Before Awake a change needs no action, as `enable` reads `enabled_` itself once the
    // behaviour wakes.
    if (!b.awoken_) return;
    if (b.enabled_)
        enable(b);
    else
        disable(b);
}

// Ancestors are checked once here; on the way down `wakeActive` needs to test only each object's
// own flag.
void Lifecycle::objectActivated(SceneObject& object) {
    if (!isBeingDestroyed(object)) wakeActive(object);
}

void Lifecycle::wakeActive(SceneObject& object) {
    if (!object.activeInHierarchy() || object.destroyPending_) return;
    // Indexes, not iterators: an Awake may add components or children.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(object.components_[i].get())) {
            wake(*b);
            enable(*b);
        }
    }
    for (std::size_t i = 0; i < object.children().size(); ++i) wakeActive(*object.children()[i]);
}

// Needs no test for what was active: `disable` ignores behaviours whose OnEnable has not been
// called.
void Lifecycle::objectDeactivated(SceneObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(object.components_[i].get())) disable(*b);
    for (std::size_t i = 0; i < object.children().size(); ++i)
        objectDeactivated(*object.children()[i]);
}

void Lifecycle::sceneWentLive(Scene& scene) {
    const auto& objects = scene.objects();
    // The count is fixed, so objects appended by an Awake are not visited here. The component
    // count is read afresh each time, and one that has already woken passes through `wake` and
    // `enable` unchanged.
    const std::size_t n = objects.size();
    for (std::size_t i = 0; i < n; ++i) {
        SceneObject& object = *objects[i];
        if (!object.activeInHierarchy() || object.destroyPending_) continue;
        for (std::size_t c = 0; c < object.components_.size(); ++c) {
            if (auto* b = dynamic_cast<Behaviour*>(object.components_[c].get())) {
                wake(*b);
                enable(*b);
            }
        }
    }
}

void Lifecycle::runStart() {
    // Behaviours enabled by a Start go into the other vector and wait for the next `runStart`.
    startBatch_.swap(pendingStart_);
    for (Behaviour* b : startBatch_) {
        b->startQueued_ = false;
        // One disabled while waiting is skipped with `startQueued_` already cleared, so enabling
        // it later queues it again.
        if (b->started_ || !b->enableCalled_ || b->dying_) continue;
        b->started_ = true;
        guarded(*b, "Start", [&] { b->Start(); });
        // Start may have switched the behaviour off. If it went off and on again, `enable` has
        // already joined it and the phase bits prevent a second entry.
        if (b->enableCalled_ && !b->dying_) joinPhases(*b);
    }
    startBatch_.clear();
}

void Lifecycle::runPhase(Phase phase) {
    const std::string_view name = kPhaseNames[index(phase)];
    phases_[index(phase)].forEach(
        [&](Behaviour& b) { guarded(b, name, [&] { callPhase(b, phase); }); });
}

void Lifecycle::broadcastPause(bool paused) {
    const std::size_t n = all_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour& b = *all_[i];
        if (b.enableCalled_)
            guarded(b, "OnApplicationPause", [&] { b.OnApplicationPause(paused); });
    }
}

// Unlike pause, this reaches disabled behaviours too, provided they have woken.
void Lifecycle::broadcastQuit() {
    const std::size_t n = all_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour& b = *all_[i];
        if (!b.dying_) guarded(b, "OnApplicationQuit", [&] { b.OnApplicationQuit(); });
    }
}

void Lifecycle::collectDying(SceneObject& object, std::vector<Component*>& dying) {
    object.freeing_ = true;
    for (auto& c : object.components_) {
        // The flag doubles as a visited mark: a component passed by itself and also found below a
        // passed object is listed once, so its callbacks run once.
        if (!c->dying_) dying.push_back(c.get());
        c->dying_ = true;
    }
    for (auto* child : object.children()) collectDying(*child, dying);
    for (auto* child : object.pendingChildren_) collectDying(*child, dying);
}

void Lifecycle::destroyNow(std::vector<SceneObject*> objects, std::vector<Component*> components) {
    std::vector<Component*> dying;
    for (auto* c : components) {
        if (!c->dying_) dying.push_back(c);
        c->dying_ = true;
    }
    for (auto* o : objects) collectDying(*o, dying);

    // Every OnDisable in the batch runs before the first OnDestroy. As `dying_` is already set,
    // nothing here can be enabled again.
    for (auto* c : dying)
        if (auto* b = dynamic_cast<Behaviour*>(c)) disable(*b);
    for (auto* c : dying)
        if (auto* b = dynamic_cast<Behaviour*>(c); b && b->awoken_)
            guarded(*b, "OnDestroy", [&] { b->OnDestroy(); });

    routines_.stopRoutinesOfDying();
    // Must come before the freeing below, because it reads `dying_` through the pointers in the
    // lists.
    dropDying();

    for (auto* c : components)
        if (!c->object().freeing_) c->object().removeDyingComponents();
    // Scenes are gathered before any of them frees, since reading `scene()` needs the object to
    // exist still.
    std::vector<Scene*> scenes;
    for (auto* o : objects) {
        Scene* s = &o->scene();
        if (std::find(scenes.begin(), scenes.end(), s) == scenes.end()) scenes.push_back(s);
    }
    for (auto* s : scenes) s->freeMarkedObjects();
}

void Lifecycle::dropDying() {
    auto isDying = [](Behaviour* b) { return b->dying_; };
    for (Behaviour* b : all_)
        if (b->dying_) leavePhases(*b);
    // Only lists that lost a dying member are swept, in one pass each however many leave.
    for (std::size_t p = 0; p < phases_.size(); ++p)
        if (listsWithDying_ & (1u << p)) phases_[p].removeIf(isDying);
    listsWithDying_ = 0;
    std::erase_if(all_, isDying);
    std::erase_if(pendingStart_, isDying);
}

}  // namespace arl
