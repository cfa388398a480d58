#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace arl {

class Scene;
class SceneObject;

// Copies an object template: its hierarchy, components, authoring-time field values and
// the working state its components hold in members.
// References and bindings that point inside the template are re-pointed to the copies.
class ObjectCloner {
public:
    struct Placement {
        glm::vec3 position;
        glm::quat rotation;
    };

    // The copy wakes, as any new object does, once it is complete.
    static SceneObject& clone(const SceneObject& original, Scene& scene, SceneObject* parent,
                              const Placement* placement);
};

}  // namespace arl
