#include "app/lessons/CalloutText.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/log_format.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/loop/engine.h"

namespace arl::app {

void CalloutText::setX(std::int32_t value) {
    x = value;
    engine().log().write(*this, logValue(static_cast<int>(value)));
}

void CalloutText::Start() { setX(5); }

void CalloutText::Update() {
    // A point without a label is left unlabelled rather than failing every frame; the
    // content check reports a label list shorter than the point list.
    const std::size_t pairs = std::min(feature.size(), cible.size());
    for (std::size_t i = 0; i < pairs; ++i) {
        const glm::vec3 point = feature[i]->transform().position();
        cible[i]->transform().setPosition(cam->worldToScreenPoint(point));
    }
}

void CalloutText::describe(Reflector& r) {
    r("cam", cam);
    r("cible", cible);
    r("feature", feature);
    r.state("x", x);
}

}  // namespace arl::app
