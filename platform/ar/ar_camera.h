#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/sprite.h"

namespace arl {

// The AR camera of an AR scene. While one is enabled the engine's tracker runs: this
// behaviour starts it, polls it each frame and hands it the application's pause and
// resume. The camera's focus mode is the tracker's camera device
// (engine().tracker().camera()). Each frame, after the poll, the Camera beside it (if
// any) takes the device's frame as its background.
//
// `still`, authoring data, is the picture the headless device sees: when the camera is
// enabled, the device is given it (the part of the sprite's picture its rect cuts out),
// or nothing to see when there is none.
class ArCamera final : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "ArCamera";

    Ref<Sprite> still;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void describe(Reflector& r) override;
};

}  // namespace arl
