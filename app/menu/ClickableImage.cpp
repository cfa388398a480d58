#include "app/menu/ClickableImage.h"

#include "platform/core/log.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/device/application.h"
#include "platform/loop/engine.h"
#include "platform/ui/rect_transform.h"

namespace arl::app {

void ClickableImage::onBeginDrag(PointerEventData& data) {
    engine().log().write(*this, "Begin Drag");
    lastMousePosition = data.position;
}

void ClickableImage::onDrag(PointerEventData& data) {
    const glm::vec2 pointer = data.position;
    const glm::vec2 moved = pointer - lastMousePosition;
    const auto& rect = object().require<RectTransform>(*this);
    Transform& t = transform();
    const glm::vec3 was = t.position();
    // The picture keeps its depth; on a screen-overlay canvas that depth is 0.
    t.setPosition({was.x + moved.x, was.y + moved.y, was.z});
    if (!IsRectTransformInsideSreen(rect)) t.setPosition(was);
    // A refused step is dropped, not saved up, so dragging back moves the picture at once.
    lastMousePosition = pointer;
}

void ClickableImage::onEndDrag(PointerEventData& /*data*/) {}

void ClickableImage::onPointerClick(PointerEventData& /*data*/) {
    engine().log().write(*this, "clicked");
}

bool ClickableImage::IsRectTransformInsideSreen(const RectTransform& rectTransform) const {
    const Application& app = engine().application();
    const auto width = static_cast<float>(app.screenWidth());
    const auto height = static_cast<float>(app.screenHeight());
    int inside = 0;
    for (const glm::vec3& corner : rectTransform.worldCorners())
        if (corner.x >= 0.0f && corner.x < width && corner.y >= 0.0f && corner.y < height) ++inside;
    return inside == 4;
}

}  // namespace arl::app
