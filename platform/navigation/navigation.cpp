/*
 * Holds the surfaces and agents that register themselves and builds the shared mesh on demand. A
 * surface that comes or goes only marks the mesh stale; the next mesh() call collects the
 * triangles and builds.
 */
#include "platform/navigation/navigation.h"

#include <algorithm>

#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_surface.h"

namespace arl {

Navigation::Navigation() = default;

Navigation::~Navigation() = default;

void Navigation::addSurface(NavMeshSurface& surface) {
    // Inserts by creation order whatever the order of enabling: 3 added to 1 and 4 gives 1, 3, 4.
    const auto later = std::upper_bound(surfaces_.begin(), surfaces_.end(), &surface,
                                        [](const NavMeshSurface* a, const NavMeshSurface* b) {
                                            return a->creationOrder() < b->creationOrder();
                                        });
    surfaces_.insert(later, &surface);
    stale_ = true;
}

void Navigation::removeSurface(NavMeshSurface& surface) {
    std::erase(surfaces_, &surface);
    stale_ = true;
}

void Navigation::addAgent(NavMeshAgent& agent) { agents_.add(agent); }

void Navigation::removeAgent(NavMeshAgent& agent) { agents_.remove(agent); }

const NavMesh* Navigation::mesh() {
    if (stale_) {
        std::vector<glm::vec3> triangles;
        for (const NavMeshSurface* s : surfaces_) s->collectTriangles(triangles);
        // The previous mesh is destroyed here, so pointers from earlier calls must not be kept.
        mesh_ = NavMesh::build(triangles, settings_);
        // Cleared even after a null result, so a failed build is not repeated on each call.
        stale_ = false;
    }
    return mesh_.get();
}

void Navigation::advance(float deltaTime) { agents_.advance(deltaTime); }

}  // namespace arl
