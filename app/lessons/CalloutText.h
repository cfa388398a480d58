#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"

namespace arl::app {

// On-screen labels that follow points of a model: every frame each label of `cible` is
// put on the screen point (x, y and depth) where `cam` sees its point of `feature`. The
// labels belong on a screen-overlay canvas, where a world position is a screen pixel.
// Nothing hides a label whose point is behind the camera or off the screen.
class CalloutText : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "CalloutText";

    Ref<Camera> cam;
    std::vector<Ref<RectTransform>> cible;  // cible[i] labels feature[i]
    std::vector<Ref<SceneObject>> feature;

    // Setting X writes the value to the log; reading gives the value last set (0 before).
    std::int32_t X() const { return x; }
    void setX(std::int32_t value);

    void Start() override;
    void Update() override;
    void describe(Reflector& r) override;

private:
    std::int32_t x = 0;
};

}  // namespace arl::app
