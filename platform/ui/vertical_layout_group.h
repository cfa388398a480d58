#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"

namespace arl {

class RectTransform;

// Places the active children of its object one under another, from the top of its
// rectangle down, in sibling order: padding, then each child's height, with the spacing
// between children. Children keep their own sizes; the alignment decides where the
// column sits across (left, centre, right) and where the stack sits when it is shorter
// than the rectangle (top, middle, bottom).
//
// It lays out when it is enabled and again whenever its children change (added,
// removed, reordered, shown, hidden or resized), after the frame's updates. Moving a
// child by other means does not bring a new layout, so animations can move the children
// between layouts. While disabled it leaves the children alone.
class VerticalLayoutGroup : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "VerticalLayoutGroup";

    enum class Alignment : std::int32_t {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight,
    };

    float spacing() const { return spacing_; }
    void setSpacing(float spacing) { spacing_ = spacing; }
    // Left, right, top, bottom.
    glm::vec4 padding() const { return padding_; }
    void setPadding(glm::vec4 padding) { padding_ = padding; }
    Alignment childAlignment() const { return static_cast<Alignment>(alignment_); }
    void setChildAlignment(Alignment a) { alignment_ = static_cast<std::int32_t>(a); }

    // Lays out at once, enabled or not.
    void layoutNow();
    // Asks for a layout after this frame's updates.
    void markDirty() { dirty_ = true; }

    void OnEnable() override;
    void LateUpdate() override;
    void describe(Reflector& r) override;

private:
    struct ChildSeen {
        RectTransform* rect;
        glm::vec2 size;
    };
    void collect(std::vector<ChildSeen>& out) const;

    float spacing_ = 0.0f;
    glm::vec4 padding_{0.0f};
    std::int32_t alignment_ = static_cast<std::int32_t>(Alignment::UpperLeft);
    bool dirty_ = true;
    std::vector<ChildSeen> seen_;
    std::vector<ChildSeen> scratch_;
};

}  // namespace arl
