#pragma once

#include <cstdint>

#include "platform/core/component.h"

namespace arl {

class RectTransform;

// The surface the user interface is drawn on. Canvases are screen overlays: a canvas
// that has no canvas above it covers the screen, its world units are screen pixels with
// the origin at the bottom-left corner and y up, so the world position of anything on it
// is its position on the screen. While a canvas is disabled nothing on it is drawn or
// takes pointer events.
class Canvas : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Canvas";

    // Canvases with a higher order are drawn over those with a lower one; among equals
    // the one met later (scene order, then hierarchy order) is on top.
    std::int32_t sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(std::int32_t order) { sortingOrder_ = order; }

    // True when no canvas above this one exists.
    bool isRootCanvas() const;
    // The canvas an object is drawn on: the nearest one at or above it, or null.
    static Canvas* of(const SceneObject& object);

    // Sizes and places a root canvas to cover the screen (at scale 1, unturned). The
    // engine does this when the canvas is enabled and whenever the screen changes size.
    // A scene built before it goes live can call it to place things in pixels at once.
    void fitToScreen();

    void OnEnable() override;
    void describe(Reflector& r) override;

private:
    std::int32_t sortingOrder_ = 0;
};

}  // namespace arl
