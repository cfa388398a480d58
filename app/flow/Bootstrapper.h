#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/ui/image.h"

namespace arl::app {

// The start-up scene's loader: loads the main scene in the background while the loading
// mask fills smoothly, and lets the switch through as soon as only the switch remains.
class Bootstrapper : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Bootstrapper";

    std::string sceneToLoad = "Scene1";
    Ref<Image> loadingMask;
    float loadingSpeed = 0.5f;

    void Start() override;
    void describe(Reflector& r) override;

private:
    Routine LoadSceneAsync();
};

}  // namespace arl::app
