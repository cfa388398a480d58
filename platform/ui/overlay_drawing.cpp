#include "platform/ui/overlay_drawing.h"

#include <algorithm>
#include <cstdint>

#include <glm/common.hpp>

#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/live_scenes.h"
#include "platform/ui/rect_transform.h"

namespace arl {

namespace {

struct Layered {
    OverlayQuad quad;
    std::int32_t order = 0;  // the root canvas's sorting order
};

// The image's filled part, its corners mapped through the rectangle's world corners.
OverlayQuad quadOf(const Image& image, const RectTransform& rt) {
    const auto world = rt.worldCorners();  // bottom-left, top-left, top-right, bottom-right
    auto at = [&](glm::vec2 p) {
        const glm::vec3 bottom = glm::mix(world[0], world[3], p.x);
        const glm::vec3 top = glm::mix(world[1], world[2], p.x);
        return glm::vec2(glm::mix(bottom, top, p.y));
    };
    const Rect part = image.filledPart();
    const glm::vec2 lo = part.min, hi = part.max();
    glm::vec4 colour = image.color();
    colour.w = image.drawnAlpha();
    return {{at(lo), at({lo.x, hi.y}), at(hi), at({hi.x, lo.y})}, colour};
}

void gather(const SceneObject& object, const Canvas* root, std::vector<Layered>& out) {
    if (!object.activeInHierarchy()) return;
    if (const auto* canvas = object.getComponent<Canvas>()) {
        if (!canvas->enabled()) return;
        if (!root) root = canvas;
    }
    if (root) {
        for (const auto& c : object.components()) {
            const auto* image = dynamic_cast<const Image*>(c.get());
            if (!image || image->isDestroyPending() || !image->enabled()) continue;
            if (image->fillAmount() <= 0.0f) continue;
            if (const RectTransform* rt = image->rectTransform())
                out.push_back({quadOf(*image, *rt), root->sortingOrder()});
        }
    }
    for (const SceneObject* child : object.children()) gather(*child, root, out);
}

}  // namespace

void gatherOverlayQuads(Engine& engine, std::vector<OverlayQuad>& out) {
    std::vector<Layered> layered;
    forEachLiveScene(engine, [&](Scene& scene) {
        for (const SceneObject* root : scene.rootObjects()) gather(*root, nullptr, layered);
    });
    // Stable: among canvases of one order, the one met later stays on top.
    std::stable_sort(layered.begin(), layered.end(),
                     [](const Layered& a, const Layered& b) { return a.order < b.order; });
    for (const Layered& l : layered) out.push_back(l.quad);
}

}  // namespace arl
