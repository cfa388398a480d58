#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/input/input_types.h"
#include "platform/ui/pointer_handler.h"

namespace arl {

class Engine;
class Graphic;

// Finds the user-interface element under a screen point and delivers the pointer
// events of each press to it.
//
// Topmost: canvases are drawn in sorting order, then in the order they are met (loaded
// scenes in load order, root objects in order, depth first). Within a canvas a parent is
// drawn before its children and a child before its later siblings, so the last drawn is
// on top. Only graphics that are drawn (active, enabled, on enabled canvases), that are
// raycast targets, that no canvas group keeps from raycasts, and whose rectangle holds
// the point count.
class PointerDispatcher {
public:
    PointerDispatcher(Engine& engine, const InputSettings& settings);

    // The graphics under a screen point, topmost first.
    void raycastAll(glm::vec2 point, std::vector<Graphic*>& out);
    // The object of the topmost graphic under a screen point, or null.
    SceneObject* objectUnder(glm::vec2 point);

    // The pointer-event moment of a frame, right after the input: the root canvases are
    // refitted if the screen changed size, then each pointer's events are delivered, in
    // the order of the samples.
    void dispatch(const std::vector<PointerSample>& samples);

    // True while the pointer with this id holds a press (mouse button or finger).
    bool isPressing(int pointerId) const;
    bool isDragging(int pointerId) const;

private:
    struct PressState {
        int pointerId = 0;
        MouseButton button = MouseButton::Primary;
        bool touch = false;
        Ref<SceneObject> pressed;
        Ref<SceneObject> dragged;
        glm::vec2 pressPosition{0.0f};
        int clickCount = 1;
        bool eligibleForClick = false;
        bool dragging = false;
    };

    // Keeps the root canvases covering the screen when its size changes.
    void fitToScreen();
    void process(const PointerSample& sample);
    PressState* stateOf(int pointerId);
    const PressState* stateOf(int pointerId) const;
    void press(PressState& s, glm::vec2 at);
    void move(PressState& s, glm::vec2 from, glm::vec2 to);
    void release(PressState& s, glm::vec2 at, bool canceled);
    PointerEventData eventData(const PressState& s, glm::vec2 position, glm::vec2 delta) const;

    // Calls every active, enabled handler of kind H on `target`.
    template <class H>
    void execute(SceneObject* target, PointerEventData& data, std::string_view callback);
    // The object at or above `from` that has an active, enabled handler of kind H.
    template <class H>
    static SceneObject* handlerAbove(SceneObject* from);

    void collectCanvasGraphics(SceneObject& object, glm::vec2 point, bool raycasts,
                               std::int32_t order, std::uint32_t& drawIndex);
    void fitRootCanvases(SceneObject& object);

    struct Hit {
        Graphic* graphic;
        std::int32_t order;
        std::uint32_t drawIndex;
    };

    Engine& engine_;
    const InputSettings& settings_;
    std::vector<PressState> states_;
    std::vector<Hit> hits_;
    std::vector<Graphic*> topmost_;
    glm::ivec2 fittedScreen_{0, 0};
};

}  // namespace arl
