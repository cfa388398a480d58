#pragma once

#include <glm/vec4.hpp>

#include "platform/core/component.h"

namespace arl {

class Canvas;
class RectTransform;

// Something drawn on a canvas: an image or a text. It is drawn, and can be hit by the
// pointer, while it is active and enabled on an enabled canvas; it takes pointer events
// only when it is also a raycast target and no canvas group above it stops raycasts.
class Graphic : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Graphic";

    const glm::vec4& color() const { return color_; }
    void setColor(const glm::vec4& color) { color_ = color; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool value) { raycastTarget_ = value; }

    // The alpha it is drawn with: its colour's alpha times the canvas groups' alphas.
    float drawnAlpha() const;
    // Active, enabled and on a canvas that is enabled along with every canvas above it.
    bool isDrawn() const;
    // The rectangle it covers, or null when its object has none.
    RectTransform* rectTransform() const;

    void describe(Reflector& r) override;

private:
    glm::vec4 color_{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget_ = true;
};

}  // namespace arl
