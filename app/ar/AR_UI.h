#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"

namespace arl::app {

// The on-screen controls of an AR scene: a home button that goes back to the first scene
// of the build behind a progress bar, and a quit button.
class AR_UI : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "AR_UI";

    // Shown when the way home starts.
    Ref<SceneObject> progressHolder;
    // Load progress, as a fill amount.
    Ref<Image> progressBar;

    void describe(Reflector& r) override;

    void HomeBtn();
    void ExitApplication();

private:
    Routine LoadMainMenu();
};

}  // namespace arl::app
