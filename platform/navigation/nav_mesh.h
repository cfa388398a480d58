#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

namespace arl {

// What the navigation mesh is built for: the agent it must fit and how finely the
// walkable geometry is sampled.
struct NavigationSettings {
    float agentRadius = 0.5f;  // the mesh keeps this far from walls and drops
    float agentHeight = 2.0f;  // the free height above a floor that counts as walkable
    float maxClimb = 0.4f;     // the highest step that joins two floors
    float maxSlope = 45.0f;    // degrees; steeper surfaces are not walked on
    // Width of the cells the geometry is sampled in; their height is a quarter of it, and
    // heights on the mesh are within about a cell height of the surface's. A larger
    // area than 2048 cells across is sampled in coarser cells, so memory stays bounded.
    float cellSize = 0.1f;
};

// A navigation mesh: the walkable surface of some triangles, built once, and queries that
// keep a point on it.
class NavMesh {
public:
    // The mesh of world-space triangles (three corners each, either winding). Null when
    // they give nothing to walk on; corners that are not finite leave their triangle out.
    static std::unique_ptr<NavMesh> build(const std::vector<glm::vec3>& triangles,
                                          const NavigationSettings& settings);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // From the point of the mesh nearest `from` towards that point plus the horizontal part
    // of `delta`, along the mesh: where the mesh ends the move slides along its edge. The
    // height is the mesh's there. Nothing when `from` is not near the mesh: no part of it
    // within twice the agent radius across and the agent height up or down.
    std::optional<glm::vec3> moveAlong(glm::vec3 from, glm::vec3 delta) const;

private:
    struct Detour;
    explicit NavMesh(std::unique_ptr<Detour> detour);

    std::unique_ptr<Detour> detour_;
};

}  // namespace arl
