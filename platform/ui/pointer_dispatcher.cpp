/*
 * Turns pointer samples into handler calls on the objects under the pointer. dispatch() first fits
 * the root canvases to the screen, then runs each sample through press, move and release, which
 * share one PressState per pointer, held in states_ until the release. objectUnder() finds the
 * topmost graphic by walking the live scenes in draw order, and handlerAbove() climbs from it to
 * the nearest object with a handler of the wanted kind. The targets are chosen at the press and
 * kept, so drags and the up event go to them wherever the pointer is by then.
 */
#include "platform/ui/pointer_dispatcher.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

#include "platform/core/lifecycle.h"
#include "platform/device/application.h"
#include "platform/loop/engine.h"
#include "platform/scenes/scene_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/live_scenes.h"
#include "platform/ui/rect_transform.h"

namespace arl {

namespace {

// The draw order of an object that is not on a canvas yet.
constexpr std::int32_t kNoCanvas = std::numeric_limits<std::int32_t>::min();

// Asked both when a target is looked for and right before each callback, so a component that an
// earlier handler disabled is skipped.
bool takesEvents(const Component& c) {
    if (c.isDestroyPending()) return false;
    if (auto* b = dynamic_cast<const Behaviour*>(&c)) return b->isActiveAndEnabled();
    return c.object().activeInHierarchy();
}

template <class H>
bool hasHandler(const SceneObject& object) {
    for (const auto& c : object.components())
        if (dynamic_cast<H*>(c.get()) && takesEvents(*c)) return true;
    return false;
}

// One function per kind of handler, so execute<H> picks the callback by the handler's type.
void deliver(PointerDownHandler& h, PointerEventData& e) { h.onPointerDown(e); }
void deliver(PointerUpHandler& h, PointerEventData& e) { h.onPointerUp(e); }
void deliver(PointerClickHandler& h, PointerEventData& e) { h.onPointerClick(e); }
void deliver(BeginDragHandler& h, PointerEventData& e) { h.onBeginDrag(e); }
void deliver(DragHandler& h, PointerEventData& e) { h.onDrag(e); }
void deliver(EndDragHandler& h, PointerEventData& e) { h.onEndDrag(e); }

}  // namespace

PointerDispatcher::PointerDispatcher(Engine& engine, const InputSettings& settings)
    : engine_(engine), settings_(settings) {}

template <class H>
SceneObject* PointerDispatcher::handlerAbove(SceneObject* from) {
    // Climbing lets a press on a label inside a button reach the button.
    for (SceneObject* o = from; o; o = o->parent())
        if (hasHandler<H>(*o)) return o;
    return nullptr;
}

template <class H>
void PointerDispatcher::execute(SceneObject* target, PointerEventData& data,
                                std::string_view callback) {
    if (!target) return;
    // Indexes, not iterators: a handler may add components.
    const auto& components = target->components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        auto* h = dynamic_cast<H*>(c);
        if (!h || !takesEvents(*c)) continue;
        engine_.lifecycle().guarded(*c, callback, [&] { deliver(*h, data); });
    }
}

// Visits parents before children, as they are drawn. The raycasts flag and the order are passed by
// value, so what a group or canvas changes holds for its own subtree and not for siblings;
// drawIndex is shared by the whole walk.
void PointerDispatcher::collectCanvasGraphics(SceneObject& object, glm::vec2 point, bool raycasts,
                                              std::int32_t order, std::uint32_t& drawIndex) {
    if (!object.activeInHierarchy()) return;
    bool onCanvas = order != kNoCanvas;
    if (auto* canvas = object.getComponent<Canvas>()) {
        if (!canvas->enabled()) return;
        // A canvas inside another keeps the root canvas's order; its own is not used.
        if (!onCanvas) order = canvas->sortingOrder();
        onCanvas = true;
    }
    for (const auto& c : object.components()) {
        auto* g = dynamic_cast<const CanvasGroup*>(c.get());
        if (!g || g->isDestroyPending() || !g->enabled()) continue;
        // Once raycasts are blocked from above, only a group that ignores its parents can allow
        // them again, and only if it blocks raycasts itself.
        raycasts = (raycasts || g->ignoreParentGroups()) && g->blocksRaycasts();
    }
    if (onCanvas && raycasts) {
        for (const auto& c : object.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || g->isDestroyPending()) continue;
            ++drawIndex;
            if (!g->isActiveAndEnabled() || !g->raycastTarget()) continue;
            const RectTransform* rt = g->rectTransform();
            if (rt && rt->containsScreenPoint(point)) hits_.push_back({g, order, drawIndex});
        }
    }
    for (SceneObject* child : object.children())
        collectCanvasGraphics(*child, point, raycasts, onCanvas ? order : kNoCanvas, drawIndex);
}

void PointerDispatcher::raycastAll(glm::vec2 point, std::vector<Graphic*>& out) {
    hits_.clear();
    std::uint32_t drawIndex = 0;
    forEachLiveScene(engine_, [&](Scene& scene) {
        for (SceneObject* root : scene.rootObjects())
            collectCanvasGraphics(*root, point, true, kNoCanvas, drawIndex);
    });
    // Topmost first: hits of (order, index) (0, 5), (1, 2) and (0, 7) become (1, 2), (0, 7), (0,
    // 5). The index runs on across scenes and no two hits share one, so an unstable sort will do.
    std::sort(hits_.begin(), hits_.end(), [](const Hit& a, const Hit& b) {
        if (a.order != b.order) return a.order > b.order;
        return a.drawIndex > b.drawIndex;
    });
    out.clear();
    for (const Hit& h : hits_) out.push_back(h.graphic);
}

SceneObject* PointerDispatcher::objectUnder(glm::vec2 point) {
    raycastAll(point, topmost_);
    // Only the front hit counts, so a raycast target without handlers still keeps the pointer from
    // what lies behind it.
    return topmost_.empty() ? nullptr : &topmost_.front()->object();
}

void PointerDispatcher::fitRootCanvases(SceneObject& object) {
    if (auto* canvas = object.getComponent<Canvas>()) {
        canvas->fitToScreen();
        return;  // canvases below it are laid out by their rectangles
    }
    for (SceneObject* child : object.children()) fitRootCanvases(*child);
}

void PointerDispatcher::dispatch(const std::vector<PointerSample>& samples) {
    // Comes before the samples so that hits are tested against rectangles laid out for the current
    // screen.
    fitToScreen();
    for (const PointerSample& sample : samples) process(sample);
}

void PointerDispatcher::fitToScreen() {
    const Application& app = engine_.application();
    const glm::ivec2 screen(app.screenWidth(), app.screenHeight());
    // Canvases enabled while the size stays the same are not fitted here but by their own
    // enabling.
    if (screen == fittedScreen_) return;
    fittedScreen_ = screen;
    forEachLiveScene(engine_, [&](Scene& scene) {
        for (SceneObject* root : scene.rootObjects()) fitRootCanvases(*root);
    });
}

PointerDispatcher::PressState* PointerDispatcher::stateOf(int pointerId) {
    for (auto& s : states_)
        if (s.pointerId == pointerId) return &s;
    return nullptr;
}

const PointerDispatcher::PressState* PointerDispatcher::stateOf(int pointerId) const {
    // The other overload only searches, so casting const away changes nothing.
    return const_cast<PointerDispatcher*>(this)->stateOf(pointerId);
}

bool PointerDispatcher::isPressing(int pointerId) const { return stateOf(pointerId) != nullptr; }

bool PointerDispatcher::isDragging(int pointerId) const {
    const PressState* s = stateOf(pointerId);
    return s && s->dragging;
}

PointerEventData PointerDispatcher::eventData(const PressState& s, glm::vec2 position,
                                              glm::vec2 delta) const {
    PointerEventData d;
    d.pointerId = s.pointerId;
    d.button = s.button;
    d.isTouch = s.touch;
    d.position = position;
    d.delta = delta;
    d.pressPosition = s.pressPosition;
    d.clickCount = s.clickCount;
    d.dragging = s.dragging;
    d.pressed = s.pressed.tryGet();
    d.dragged = s.dragged.tryGet();
    return d;
}

void PointerDispatcher::process(const PointerSample& sample) {
    if (sample.pressed) {
        // A pointer that presses again before its release was seen reuses its entry, reset so that
        // no old drag or target carries over.
        PressState* existing = stateOf(sample.pointerId);
        if (!existing) existing = &states_.emplace_back();
        *existing = PressState{};
        existing->pointerId = sample.pointerId;
        existing->button = sample.button;
        existing->touch = sample.touch;
        existing->clickCount = sample.clickCount;
        press(*existing, sample.pressPosition);
    }
    // A handler cannot start presses, so the state stays where it is in the list.
    PressState* s = stateOf(sample.pointerId);
    // A pointer that is not pressing, such as a hovering mouse, causes no events.
    if (!s) return;
    // One sample can hold a whole gesture: pressed at (10, 10) and released at (40, 10), it still
    // moves between the two and can start and end a drag.
    const glm::vec2 from = sample.pressed ? sample.pressPosition : sample.previous;
    const glm::vec2 to = sample.released ? sample.releasePosition : sample.position;
    if (to != from) move(*s, from, to);
    if (sample.released) {
        release(*s, to, sample.canceled);
        // Removed only after the handlers have run, so isPressing() is still true inside the up,
        // click and end-drag callbacks.
        std::erase_if(states_,
                      [&](const PressState& p) { return p.pointerId == sample.pointerId; });
    }
}

void PointerDispatcher::press(PressState& s, glm::vec2 at) {
    SceneObject* hit = objectUnder(at);
    SceneObject* down = handlerAbove<PointerDownHandler>(hit);
    // Without a down handler the press belongs to the element that would take the click.
    SceneObject* pressed = down ? down : handlerAbove<PointerClickHandler>(hit);
    s.pressPosition = at;
    s.pressed = pressed;
    // Looked up apart from the pressed object, so a button inside a draggable list takes the press
    // while the list takes the drag.
    s.dragged = handlerAbove<DragHandler>(hit);
    s.eligibleForClick = true;
    // Built after the fields above are set, because eventData() copies them.
    PointerEventData d = eventData(s, at, glm::vec2(0.0f));
    d.hovered = hit;
    execute<PointerDownHandler>(down, d, "onPointerDown");
}

void PointerDispatcher::move(PressState& s, glm::vec2 from, glm::vec2 to) {
    SceneObject* dragged = s.dragged.tryGet();
    if (!dragged) return;
    if (!s.dragging) {
        // Measured from the press and not from the last sample, so small steps add up: with a
        // threshold of 10, steps of 4 in one direction start the drag at the third, 12 away.
        if (glm::distance(to, s.pressPosition) < settings_.dragThreshold) return;
        // The handler may have been disabled since the press; the drag then stays unstarted and is
        // tried again at the next move.
        if (!hasHandler<DragHandler>(*dragged)) return;
        s.dragging = true;
        PointerEventData d = eventData(s, to, to - from);
        execute<BeginDragHandler>(dragged, d, "onBeginDrag");
        // Another element took the drag: the press on this one is over, without a click.
        if (SceneObject* pressed = s.pressed.tryGet(); pressed != dragged) {
            if (pressed) execute<PointerUpHandler>(pressed, d, "onPointerUp");
            s.pressed.reset();
            s.eligibleForClick = false;
        }
    }
    // Read again, since the handlers called above may have changed what it refers to. The move
    // that starts a drag also sends its first onDrag.
    if (SceneObject* target = s.dragged.tryGet()) {
        PointerEventData d = eventData(s, to, to - from);
        execute<DragHandler>(target, d, "onDrag");
    }
}

void PointerDispatcher::release(PressState& s, glm::vec2 at, bool canceled) {
    SceneObject* hit = objectUnder(at);
    PointerEventData d = eventData(s, at, glm::vec2(0.0f));
    d.hovered = hit;
    SceneObject* pressed = s.pressed.tryGet();
    // The target is null when another element took the drag, as that element's start already ended
    // this press. An element that handles both press and drag is still pressed here, and can get
    // its click after a drag.
    execute<PointerUpHandler>(pressed, d, "onPointerUp");
    // The up handler may have changed what is under the pointer; the click goes by what
    // was there at the release.
    if (!canceled && pressed && s.eligibleForClick &&
        handlerAbove<PointerClickHandler>(hit) == pressed)
        execute<PointerClickHandler>(pressed, d, "onPointerClick");
    // Comes last, after up and click, and is sent for a canceled press too, so a drag that began
    // gets its end.
    if (s.dragging) execute<EndDragHandler>(s.dragged.tryGet(), d, "onEndDrag");
}

}  // namespace arl
