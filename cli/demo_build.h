#pragma once

namespace arl {
class SceneManager;
}

namespace arl::cli {

// The demo build made in code: the start-up scene (build index 0) with its loader and
// loading mask, and "Scene1" with the main scene manager and its controls.
void addDemoBuild(SceneManager& scenes);

}  // namespace arl::cli
