#pragma once

#include <array>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace arl {

// An axis-aligned rectangle: its bottom-left corner and its size.
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    // A point on the rectangle: (0, 0) is the bottom-left corner, (1, 1) the top-right.
    glm::vec2 pointAt(glm::vec2 normalized) const { return min + size * normalized; }
    bool operator==(const Rect&) const = default;
};

// The rectangle of a user-interface object. It sits beside the object's Transform and
// adds a size, a pivot and anchors; the Transform stays the one place that holds the
// position. The Transform's position is the pivot's position, so on a screen-overlay
// canvas (whose world units are pixels, origin at the bottom-left of the screen) an
// object's world position is the screen pixel position of its pivot.
//
// Anchors are points of the parent's rectangle, (0, 0) its bottom-left and (1, 1) its
// top-right corner. When the two anchors coincide, the size is the size delta; when
// they are apart, the rectangle stretches with the parent by the anchors' distance plus
// the size delta. The anchored position is the pivot's offset from the anchor point.
class RectTransform : public Component {
public:
    static constexpr std::string_view kTypeName = "RectTransform";

    // The rectangle transform of `object`, added if it has none yet.
    static RectTransform& of(SceneObject& object);

    // Changing the size keeps the children where their anchors say: their anchored
    // positions stay, and stretched children follow the new size.
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(glm::vec2 sizeDelta);
    // The rectangle's size in its own local units.
    glm::vec2 size() const;
    // Sets the size delta so that the size becomes `size`.
    void setSize(glm::vec2 size);

    glm::vec2 pivot() const { return pivot_; }
    // The rectangle moves around its pivot; the Transform's position stays.
    void setPivot(glm::vec2 pivot) { pivot_ = pivot; }
    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    // The Transform's position stays; a stretched size follows the new anchors.
    void setAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax);

    // The rectangle in the object's local space, relative to the pivot.
    Rect rect() const;
    glm::vec2 anchoredPosition() const;
    void setAnchoredPosition(glm::vec2 position);

    // The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> worldCorners() const;
    // Whether the screen point lies on the rectangle as it is drawn on a screen-overlay
    // canvas (the corners seen along z; edges included).
    bool containsScreenPoint(glm::vec2 point) const;

    // The rectangle of the parent object, if it has one.
    RectTransform* parentRect() const;

    void describe(Reflector& r) override;

private:
    glm::vec2 sizeIn(const Rect* parent) const;
    glm::vec2 anchorPointIn(const Rect& parent) const;
    glm::vec2 anchoredPositionIn(const Rect* parent) const;
    // Puts the children back at their anchored positions after this rectangle changed
    // from `oldRect`.
    void refitChildren(const Rect& oldRect);

    glm::vec2 sizeDelta_{100.0f, 100.0f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
};

}  // namespace arl
