/*
 * Chooses between a shared material and the renderer's own copy, and keeps the renderer in the
 * engine's draw lists while it is enabled.
 */
#include "platform/render/renderer.h"

#include "platform/loop/engine.h"
#include "platform/render/draw_list.h"

namespace arl {

void Renderer::setSharedMaterial(Material* material) {
    sharedMaterial_ = material;
    // Otherwise renderedMaterial would still prefer the old copy. References obtained from
    // material() dangle after this.
    ownMaterial_.reset();
}

Material& Renderer::material() {
    if (!ownMaterial_) {
        const Material* shared = sharedMaterial();
        ownMaterial_ = shared ? shared->copy(shared->name() + " (Instance)")
                              : std::make_unique<Material>("(Instance)");
    }
    return *ownMaterial_;
}

const Material* Renderer::renderedMaterial() const {
    return ownMaterial_ ? ownMaterial_.get() : sharedMaterial();
}

void Renderer::OnEnable() { engine().draws().addRenderer(*this); }

void Renderer::OnDisable() { engine().draws().removeRenderer(*this); }

void Renderer::describe(Reflector& r) { r("material", sharedMaterial_); }

}  // namespace arl
