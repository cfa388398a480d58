#pragma once

#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace arl {

// Marks walkable geometry: while it is enabled, the solid colliders (not triggers) that are
// active and enabled on its object and below it go into the engine's navigation mesh, as
// they stand when the mesh is built. Their tops walk where they are flat enough and have
// room above them; their sides and everything standing on a floor are obstacles.
class NavMeshSurface : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "NavMeshSurface";

    void OnEnable() override;
    void OnDisable() override;

    // Appends the world-space triangles of its colliders, three corners each.
    void collectTriangles(std::vector<glm::vec3>& triangles) const;
};

}  // namespace arl
