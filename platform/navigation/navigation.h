#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/step_list.h"
#include "platform/navigation/nav_mesh.h"

namespace arl {

class NavMeshAgent;
class NavMeshSurface;

// The engine's navigation: one navigation mesh made from the walkable geometry of every
// enabled NavMeshSurface, and the enabled agents, which move on it after the animators of
// each frame (docs/navigation.md). The mesh is built the first time an agent needs it
// after a surface came or went, so an engine without agents never builds one and a frame
// without agents costs nothing.
class Navigation {
public:
    Navigation();
    ~Navigation();
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // Used by the next build of the mesh.
    NavigationSettings& settings() { return settings_; }

    void addSurface(NavMeshSurface& surface);
    void removeSurface(NavMeshSurface& surface);
    void addAgent(NavMeshAgent& agent);
    void removeAgent(NavMeshAgent& agent);
    std::size_t agentCount() const { return agents_.size(); }

    // The mesh of the enabled surfaces as they are now when it is out of date, else as
    // built; null when they give nothing to walk on.
    const NavMesh* mesh();

    // Each enabled agent's step, in creation order.
    void advance(float deltaTime);

private:
    NavigationSettings settings_;
    std::vector<NavMeshSurface*> surfaces_;  // in creation order, so builds repeat exactly
    std::unique_ptr<NavMesh> mesh_;
    bool stale_ = true;
    StepList<NavMeshAgent> agents_;
};

}  // namespace arl
