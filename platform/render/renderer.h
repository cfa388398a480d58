#pragma once

#include <memory>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/material.h"

namespace arl {

// Draws its object while enabled, with one material. The material set at authoring time
// is a shared asset; the first call to material() gives this renderer its own instance,
// a copy of the shared one, and from then on the renderer draws with that instance. The
// shared asset never changes through the renderer.
class Renderer : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Renderer";

    // The shared asset, or null when none is set or it is gone.
    Material* sharedMaterial() const { return sharedMaterial_.tryGet(); }
    // Sets the shared asset and drops this renderer's own instance, if it had one.
    void setSharedMaterial(Material* material);

    // This renderer's own instance, made on first use. Without a shared asset the
    // instance starts with no properties.
    Material& material();
    bool hasOwnMaterial() const { return ownMaterial_ != nullptr; }
    // What the renderer draws with: its own instance if it has one, else the shared asset.
    const Material* renderedMaterial() const;

    // While enabled, each camera that renders draws the mesh of the object's MeshFilter.
    void OnEnable() override;
    void OnDisable() override;
    void describe(Reflector& r) override;

private:
    Ref<Material> sharedMaterial_;
    // Not an authoring-time field: a copy of this object starts from the shared asset.
    std::unique_ptr<Material> ownMaterial_;
};

// A renderer of a mesh, the kind lesson models and AR content carry.
class MeshRenderer final : public Renderer {
public:
    static constexpr std::string_view kTypeName = "MeshRenderer";
};

}  // namespace arl
