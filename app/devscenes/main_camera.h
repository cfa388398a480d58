#pragma once

namespace arl {
class Camera;
class Component;
}  // namespace arl

namespace arl::app {

// The engine's main camera, which the developer test behaviours use without testing:
// without one, a clear error naming `asker` and its object.
Camera& mainCamera(const Component& asker);

}  // namespace arl::app
