#include "platform/navigation/nav_mesh_surface.h"

#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/loop/engine.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/collider.h"

namespace arl {

namespace {

// Segments around a round shape and rings from its equator to each pole.
constexpr int kAround = 16;
constexpr int kRings = 4;

// Adds a triangle of a convex shape turned to face away from its middle, the winding the
// mesh builder reads as the outside.
void addFacingOut(std::vector<glm::vec3>& out, glm::vec3 middle, glm::vec3 a, glm::vec3 b,
                  glm::vec3 c) {
    const glm::vec3 normal = glm::cross(b - a, c - a);
    if (glm::dot(normal, normal) == 0.0f) return;
    if (glm::dot(normal, (a + b + c) / 3.0f - middle) < 0.0f) std::swap(b, c);
    out.insert(out.end(), {a, b, c});
}

void addBox(std::vector<glm::vec3>& out, glm::vec3 middle, glm::quat turn, glm::vec3 half) {
    std::array<glm::vec3, 8> corner;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f,
                             (i & 4) ? 1.0f : -1.0f);
        corner[static_cast<std::size_t>(i)] = middle + turn * (sign * half);
    }
    // Each face by its four corners, going round it.
    constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                  {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : kFaces) {
        addFacingOut(out, middle, corner[f[0]], corner[f[1]], corner[f[2]]);
        addFacingOut(out, middle, corner[f[0]], corner[f[2]], corner[f[3]]);
    }
}

// A capsule along `axis` (a unit vector) with a cylinder of `length` between its caps; a
// sphere is one without a cylinder.
void addCapsule(std::vector<glm::vec3>& out, glm::vec3 middle, glm::vec3 axis, float radius,
                float length) {
    const glm::vec3 side = glm::normalize(
        glm::cross(axis, std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0)));
    const glm::vec3 other = glm::cross(axis, side);
    // Rings from the bottom pole to the top one; the two at the equator bound the cylinder.
    std::vector<std::array<glm::vec3, kAround>> rings;
    for (int r = 0; r <= 2 * kRings + 1; ++r) {
        const bool top = r > kRings;
        const int step = top ? r - kRings - 1 : r - kRings;
        const float latitude = glm::half_pi<float>() * static_cast<float>(step) / kRings;
        const glm::vec3 centre =
            middle + axis * (radius * std::sin(latitude) + (top ? 0.5f : -0.5f) * length);
        std::array<glm::vec3, kAround> ring;
        for (int a = 0; a < kAround; ++a) {
            const float angle = glm::two_pi<float>() * static_cast<float>(a) / kAround;
            ring[static_cast<std::size_t>(a)] =
                centre +
                radius * std::cos(latitude) * (std::cos(angle) * side + std::sin(angle) * other);
        }
        rings.push_back(ring);
    }
    for (std::size_t r = 0; r + 1 < rings.size(); ++r)
        for (std::size_t a = 0; a < kAround; ++a) {
            const std::size_t b = (a + 1) % kAround;
            addFacingOut(out, middle, rings[r][a], rings[r][b], rings[r + 1][b]);
            addFacingOut(out, middle, rings[r][a], rings[r + 1][b], rings[r + 1][a]);
        }
}

void addCollider(std::vector<glm::vec3>& out, const Collider& c) {
    const Transform& t = c.transform();
    const glm::vec3 middle = t.transformPoint(c.center());
    const glm::quat turn = t.rotation();
    const glm::vec3 m = c.worldMeasures();
    switch (c.shape()) {
        case Collider::Shape::Box: addBox(out, middle, turn, m); return;
        case Collider::Shape::Sphere: addCapsule(out, middle, turn * kUp, m.x, 0.0f); return;
        case Collider::Shape::Capsule: {
            glm::vec3 axis(0.0f);
            axis[static_cast<int>(m.z)] = 1.0f;
            addCapsule(out, middle, turn * axis, m.x, m.y);
            return;
        }
    }
}

}  // namespace

void NavMeshSurface::OnEnable() { engine().navigation().addSurface(*this); }

void NavMeshSurface::OnDisable() { engine().navigation().removeSurface(*this); }

void NavMeshSurface::collectTriangles(std::vector<glm::vec3>& triangles) const {
    std::vector<Collider*> colliders;
    object().getComponentsInChildren<Collider>(colliders);
    for (const Collider* c : colliders)
        if (c->enabled() && !c->isTrigger()) addCollider(triangles, *c);
}

}  // namespace arl
