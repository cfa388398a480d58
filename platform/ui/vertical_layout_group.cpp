/*
 * Stacks children downwards and does the work only when something changed. Each layout keeps the
 * children it saw in seen_; LateUpdate gathers them again into scratch_ and lays out if the two
 * differ or dirty_ is set.
 */
#include "platform/ui/vertical_layout_group.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace arl {

namespace {

bool sameChildren(const auto& a, const auto& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].rect != b[i].rect || a[i].size != b[i].size) return false;
    return true;
}

}  // namespace

void VerticalLayoutGroup::collect(std::vector<ChildSeen>& out) const {
    out.clear();
    for (SceneObject* child : object().children()) {
        if (!child->activeSelf()) continue;
        if (auto* rt = child->getComponent<RectTransform>()) out.push_back({rt, rt->size()});
    }
}

void VerticalLayoutGroup::layoutNow() {
    // Recorded before the early return, so an object without a RectTransform is not tried again
    // each frame.
    collect(seen_);
    dirty_ = false;
    auto* own = object().getComponent<RectTransform>();
    if (!own) return;
    const Rect area = own->rect();
    const float left = padding_.x, right = padding_.y, top = padding_.z, bottom = padding_.w;

    float stack = 0.0f;
    for (const auto& c : seen_) stack += c.size.y;
    // Three children have two gaps; the test for empty keeps the unsigned size() - 1 from
    // wrapping.
    if (!seen_.empty()) stack += spacing_ * static_cast<float>(seen_.size() - 1);

    // MiddleRight is 5: 5 % 3 = 2 gives 1 across, 5 / 3 = 1 gives 0.5 down.
    const int a = std::clamp(static_cast<int>(alignment_), 0, 8);
    const float across = static_cast<float>(a % 3) * 0.5f;  // 0 left, 0.5 centre, 1 right
    const float down = static_cast<float>(a / 3) * 0.5f;    // 0 top, 0.5 middle, 1 bottom
    const float innerWidth = area.size.x - left - right;
    const float innerHeight = area.size.y - top - bottom;
    float cursor = area.max().y - top - (innerHeight - stack) * down;  // top edge of the next child

    for (const auto& c : seen_) {
        RectTransform& rt = *c.rect;
        const glm::vec2 pivot = rt.pivot();
        const float x = area.min.x + left + (innerWidth - c.size.x) * across + pivot.x * c.size.x;
        // The pivot is measured from the bottom: a height of 40 with pivot 0.25 puts it 30 below
        // the cursor.
        const float y = cursor - (1.0f - pivot.y) * c.size.y;
        const glm::vec3 old = rt.transform().localPosition();
        rt.transform().setLocalPosition({x, y, old.z});
        cursor -= c.size.y + spacing_;
    }
}

void VerticalLayoutGroup::OnEnable() { dirty_ = true; }

void VerticalLayoutGroup::LateUpdate() {
    if (!dirty_) {
        collect(scratch_);
        if (sameChildren(scratch_, seen_)) return;
    }
    layoutNow();
}

void VerticalLayoutGroup::describe(Reflector& r) {
    r("spacing", spacing_);
    r("padding", padding_);
    r("childAlignment", alignment_,
      Domain::enumeration("a child alignment", Alignment::LowerRight));
}

}  // namespace arl
