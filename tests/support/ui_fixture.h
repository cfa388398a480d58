#pragma once

#include <fmt/format.h>

#include <string>
#include <vector>

#include "platform/core/log_format.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_dispatcher.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/rect_transform.h"
#include "support/engine_fixture.h"

namespace arl::testing {

// An engine with a screen-overlay canvas to build on; positions are screen pixels.
// Its helpers are public so that tables of cases can build with them.
class UiTest : public EngineTest {
public:
    UiTest() : canvas(makeCanvas("Canvas")) {}

    using EngineTest::engine;
    using EngineTest::frames;
    using EngineTest::object;

    SceneObject& makeCanvas(std::string name, int sortingOrder = 0) {
        SceneObject& o = object(std::move(name));
        RectTransform::of(o);
        o.addComponent<Canvas>().setSortingOrder(sortingOrder);
        return o;
    }

    // A rectangle centred on a screen position, with an image that takes the pointer.
    SceneObject& box(std::string name, SceneObject& parent, glm::vec2 center, glm::vec2 size) {
        SceneObject& o = object(std::move(name), &parent);
        RectTransform& rt = RectTransform::of(o);
        rt.setSize(size);
        o.transform().setPosition({center.x, center.y, 0.0f});
        o.addComponent<Image>();
        return o;
    }

    ScriptedInput& script() { return engine.input().script(); }

    // Press, hold for a frame, release: a click where it lands.
    void tap(glm::vec2 at) {
        script().pointerDown(at);
        frames(1);
        script().pointerUp(at);
        frames(1);
    }
    // Press at `from`, move in equal steps one frame each, release at `to`.
    void drag(glm::vec2 from, glm::vec2 to, int steps) {
        script().pointerDown(from);
        for (int i = 1; i <= steps; ++i)
            script().nextFrame().pointerMove(from + (to - from) * (static_cast<float>(i) / steps));
        script().nextFrame().pointerUp(to);
        frames(steps + 2);
    }

    SceneObject& canvas;
};

// Writes every pointer event it receives, with position and movement.
class PointerLog : public Behaviour,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerClickHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
public:
    static constexpr std::string_view kTypeName = "PointerLog";

    std::vector<std::string>* journal = nullptr;
    bool withPositions = false;

    void onPointerDown(PointerEventData& d) override { note("down", d); }
    void onPointerUp(PointerEventData& d) override { note("up", d); }
    void onPointerClick(PointerEventData& d) override { note("click", d); }
    void onBeginDrag(PointerEventData& d) override { note("begin", d); }
    void onDrag(PointerEventData& d) override { note("drag", d); }
    void onEndDrag(PointerEventData& d) override { note("end", d); }

private:
    void note(const char* what, const PointerEventData& d) {
        std::string line = object().name() + "." + what;
        if (withPositions) line += fmt::format(" {} {}", logValue(d.position), logValue(d.delta));
        if (journal) journal->push_back(line);
    }
};

inline PointerLog& addPointerLog(SceneObject& o, std::vector<std::string>& journal,
                                 bool withPositions = false) {
    auto& p = o.addComponent<PointerLog>();
    p.journal = &journal;
    p.withPositions = withPositions;
    return p;
}

}  // namespace arl::testing
