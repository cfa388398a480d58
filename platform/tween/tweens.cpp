#include "platform/tween/tweens.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <string_view>
#include <utility>

#include <fmt/format.h>
#include <glm/common.hpp>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"

namespace arl {

namespace {

// Frame times are floats summed in a double; a tween whose time is this close to its
// end is at its end, so 35 frames of 0.02 s finish a 0.7 s tween.
constexpr double kSlack = 1e-6;

// Where a ping-pong is after `legs` lengths of its duration: how far along its leg (a
// turn within the slack counts as the start of the next leg) and which way it runs.
struct PingPongPlace {
    double within;
    bool backward;  // odd legs run back
};

// What floor, round and fmod give, without three library calls per tween and frame:
// for a count a 64-bit integer holds exactly the same values come from converting it.
PingPongPlace pingPongPlace(double legs, double elapsed, double duration) {
    if (legs < 0.0 || legs >= 0x1p52) {
        const double nearest = std::round(legs);
        if (std::abs(elapsed - nearest * duration) < kSlack) legs = nearest;
        const double leg = std::floor(legs);
        return {legs - leg, std::fmod(leg, 2.0) != 0.0};
    }
    const auto whole = static_cast<std::int64_t>(legs);  // floor, as legs >= 0
    const double within = legs - static_cast<double>(whole);
    // round() takes halves away from zero: up, here.
    const std::int64_t nearest = within >= 0.5 ? whole + 1 : whole;
    if (std::abs(elapsed - static_cast<double>(nearest) * duration) < kSlack)
        return {0.0, (nearest & 1) != 0};
    return {within, (whole & 1) != 0};
}

}  // namespace

TweenHandle& TweenHandle::setEase(Ease ease) {
    if (auto* t = tweens_->find(id_)) t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::setLoopPingPong() {
    if (auto* t = tweens_->find(id_)) t->pingPong = true;
    return *this;
}

TweenHandle& TweenHandle::setOnComplete(std::function<void()> onComplete) {
    if (auto* t = tweens_->find(id_)) {
        t->onComplete = std::move(onComplete);
        t->onCompleteOwner.reset();
    }
    return *this;
}

TweenHandle& TweenHandle::setOnComplete(const EngineObject& owner,
                                        std::function<void()> onComplete) {
    if (auto* t = tweens_->find(id_)) {
        t->onComplete = std::move(onComplete);
        t->onCompleteOwner = WeakHandle<const EngineObject>(owner);
    }
    return *this;
}

template <class F>
void Tweens::guarded(const Tween& t, std::string_view callback, F&& f) {
    // A faulty callback is written to the log like a faulty behaviour; the frame goes on.
    auto report = [&](std::string_view what) {
        std::string_view name = "(destroyed)";
        if (const SceneObject* target = t.target.get()) name = target->name();
        log_.error(fmt::format("{} [tween {} on \"{}\"]", what, callback, name));
    };
    try {
        f();
    } catch (const std::exception& ex) {
        report(ex.what());
    } catch (...) {
        report("unknown error");
    }
}

Tweens::Tweens(Log& log) : log_(log) {
    tweens_.reserve(64);
    incoming_.reserve(16);
}

Tweens::~Tweens() = default;

TweenHandle Tweens::add(Kind kind, SceneObject& target, glm::vec3 to, float duration) {
    Tween t;
    t.id = ++lastId_;
    t.kind = kind;
    t.target = WeakHandle<SceneObject>(target);
    t.duration = duration;
    t.to = to;
    (advancing_ ? incoming_ : tweens_).push_back(std::move(t));
    return {*this, lastId_};
}

TweenHandle Tweens::value(SceneObject& owner, float from, float to, float duration,
                          std::function<void(float)> onUpdate) {
    TweenHandle h = add(Kind::Value, owner, glm::vec3(to, 0.0f, 0.0f), duration);
    Tween* t = find(h.id());
    t->from = glm::vec3(from, 0.0f, 0.0f);
    t->onUpdate = std::move(onUpdate);
    return h;
}

TweenHandle Tweens::moveY(SceneObject& object, float y, float duration) {
    return add(Kind::MoveY, object, glm::vec3(y, 0.0f, 0.0f), duration);
}

TweenHandle Tweens::moveLocalX(SceneObject& object, float x, float duration) {
    return add(Kind::MoveLocalX, object, glm::vec3(x, 0.0f, 0.0f), duration);
}

TweenHandle Tweens::moveLocalY(SceneObject& object, float y, float duration) {
    return add(Kind::MoveLocalY, object, glm::vec3(y, 0.0f, 0.0f), duration);
}

TweenHandle Tweens::scale(SceneObject& object, glm::vec3 scale, float duration) {
    return add(Kind::Scale, object, scale, duration);
}

TweenHandle Tweens::alpha(SceneObject& object, float alpha, float duration) {
    return add(Kind::Alpha, object, glm::vec3(alpha, 0.0f, 0.0f), duration);
}

Tweens::Tween* Tweens::find(TweenId id) {
    // A handle is nearly always used right after its call, on the newest tween.
    for (auto* list : {&incoming_, &tweens_})
        for (auto it = list->rbegin(); it != list->rend(); ++it)
            if (it->id == id && !it->removed) return &*it;
    return nullptr;
}

void Tweens::pause(const SceneObject& object) {
    for (auto* list : {&tweens_, &incoming_})
        for (auto& t : *list)
            if (t.target.get() == &object) t.paused = true;
}

void Tweens::resume(const SceneObject& object) {
    for (auto* list : {&tweens_, &incoming_})
        for (auto& t : *list)
            if (t.target.get() == &object) t.paused = false;
}

void Tweens::cancel(const SceneObject& object) {
    for (auto* list : {&tweens_, &incoming_})
        for (auto& t : *list)
            if (t.target.get() == &object) t.removed = true;
    removeMarked();
}

bool Tweens::cancel(TweenId id) {
    Tween* t = find(id);
    if (!t) return false;
    t->removed = true;
    removeMarked();
    return true;
}

void Tweens::reset() {
    for (auto* list : {&tweens_, &incoming_})
        for (auto& t : *list) t.removed = true;
    removeMarked();
}

bool Tweens::isTweening(const SceneObject& object) const {
    for (const auto* list : {&tweens_, &incoming_})
        for (const auto& t : *list)
            if (t.target.get() == &object && !t.removed) return true;
    return false;
}

std::size_t Tweens::count() const {
    std::size_t n = 0;
    for (const auto* list : {&tweens_, &incoming_})
        for (const auto& t : *list) n += !t.removed && t.target.alive() ? 1 : 0;
    return n;
}

void Tweens::removeMarked() {
    // During an advance the loop still walks the list; it tidies up when it ends.
    if (advancing_) return;
    std::erase_if(tweens_, [](const Tween& t) { return t.removed; });
    std::erase_if(incoming_, [](const Tween& t) { return t.removed; });
}

void Tweens::advance(float deltaTime) {
    if (advancing_) return;
    advancing_ = true;
    // Callbacks may add tweens (to `incoming_`) or mark some removed; the list itself
    // neither grows nor shrinks during the walk.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        Tween& t = tweens_[i];
        if (t.removed) continue;
        if (!t.target.alive()) {
            t.removed = true;
            continue;
        }
        if (t.paused) continue;
        if (!t.begun) begin(t);
        t.elapsed += deltaTime;
        bool finished = false;
        const float e = fraction(t, finished);
        apply(t, e);
        if (finished && !t.removed) complete(t);
    }
    advancing_ = false;
    removeMarked();
    for (auto& t : incoming_) tweens_.push_back(std::move(t));
    incoming_.clear();
}

void Tweens::begin(Tween& t) {
    t.begun = true;
    SceneObject& target = *t.target.get();  // advance passes live tweens only
    Transform& tr = target.transform();
    switch (t.kind) {
        case Kind::Value: break;  // its start was given
        case Kind::MoveY: t.from.x = tr.position().y; break;
        case Kind::MoveLocalX: t.from.x = tr.localPosition().x; break;
        case Kind::MoveLocalY: t.from.x = tr.localPosition().y; break;
        case Kind::Scale: t.from = tr.localScale(); break;
        case Kind::Alpha: {
            // From the object's own picture, else its own text label.
            const Graphic* own = target.getComponent<Image>();
            if (!own) own = target.getComponent<Graphic>();
            t.from.x = own ? own->color().w : 1.0f;
            break;
        }
    }
}

float Tweens::fraction(const Tween& t, bool& finished) const {
    const double d = t.duration;
    if (!t.pingPong) {
        if (d <= 0.0 || t.elapsed + kSlack >= d) {
            finished = true;
            return 1.0f;
        }
        return ease(t.ease, static_cast<float>(t.elapsed / d));
    }
    // Ping-pong: forward legs on even counts, backward on odd. A zero length would turn
    // without end, so it holds at the target.
    if (d <= 0.0) return 1.0f;
    const PingPongPlace at = pingPongPlace(t.elapsed / d, t.elapsed, d);
    return ease(t.ease, static_cast<float>(at.backward ? 1.0 - at.within : at.within));
}

void Tweens::apply(Tween& t, float e) {
    // mix(a, b, e) = a(1 - e) + b e is exact at both ends, so a tween lands on its
    // target and a ping-pong on its start.
    const float v = glm::mix(t.from.x, t.to.x, e);
    SceneObject& target = *t.target.get();  // advance passes live tweens only
    Transform& tr = target.transform();
    switch (t.kind) {
        case Kind::Value:
            if (t.onUpdate) guarded(t, "onUpdate", [&] { t.onUpdate(v); });
            break;
        case Kind::MoveY: {
            glm::vec3 p = tr.position();
            p.y = v;
            tr.setPosition(p);
            break;
        }
        case Kind::MoveLocalX: {
            glm::vec3 p = tr.localPosition();
            p.x = v;
            tr.setLocalPosition(p);
            break;
        }
        case Kind::MoveLocalY: {
            glm::vec3 p = tr.localPosition();
            p.y = v;
            tr.setLocalPosition(p);
            break;
        }
        case Kind::Scale: tr.setLocalScale(glm::mix(t.from, t.to, e)); break;
        case Kind::Alpha: setAlpha(target, v); break;
    }
}

void Tweens::setAlpha(SceneObject& root, float alpha) {
    // Images and text labels alike: everything drawn is a graphic.
    graphics_.clear();
    root.getComponentsInChildren<Graphic>(graphics_, true);
    for (Graphic* g : graphics_) {
        glm::vec4 c = g->color();
        c.w = alpha;
        g->setColor(c);
    }
}

void Tweens::complete(Tween& t) {
    t.removed = true;
    if (!t.onComplete || t.onCompleteOwner.expired()) return;
    // Moved out first: the callback may reset the package or start new tweens.
    auto onComplete = std::move(t.onComplete);
    guarded(t, "onComplete", [&] { onComplete(); });
}

}  // namespace arl
