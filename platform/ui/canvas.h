#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/core/component.h"

namespace arl {

class RectTransform;

// The surface the user interface is drawn on. Canvases are screen overlays: a canvas
// that has no canvas above it covers the screen, its world units are screen pixels with
// the origin at the bottom-left corner and y up, so the world position of anything on it
// is its position on the screen. While a canvas is disabled nothing on it is drawn or
// takes pointer events.
//
// A root canvas with a reference size is laid out for a screen of that size and shown as
// large as it fits on the real one: its scale is the smaller of the screen's width over
// the reference width and its height over the reference height, and it covers the screen
// in units of that scale. On a screen of the reference size, or with no reference size
// (0 x 0, the default), one canvas unit is one pixel.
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

    glm::vec2 referenceSize() const { return referenceSize_; }
    void setReferenceSize(glm::vec2 size);
    // The world size of one canvas unit of a root canvas: 1 unless it scales with the screen.
    float screenScale() const;

    // Sizes and places a root canvas to cover the screen (at its screen scale, unturned). The
    // engine does this when the canvas is enabled and whenever the screen changes size.
    // A scene built before it goes live can call it to place things in pixels at once.
    void fitToScreen();

    void OnEnable() override;
    void describe(Reflector& r) override;

private:
    std::int32_t sortingOrder_ = 0;
    glm::vec2 referenceSize_{0.0f, 0.0f};
};

}  // namespace arl
