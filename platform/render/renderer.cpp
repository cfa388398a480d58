#include "platform/render/renderer.h"

#include <array>
#include <optional>

#include <fmt/format.h>

#include "platform/loop/engine.h"
#include "platform/render/draw_list.h"
#include "platform/render/texture.h"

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

namespace {

// What a member "material.PROPERTY" reads: the property's value, or of a texture property
// its offset (".offset"), one pixel of its texture (".pixel(X,Y)") or how many times its
// texture was applied (".applyCount").
struct MaterialMember {
    enum class Part { Value, Offset, Pixel, ApplyCount };
    std::string property;
    Part part = Part::Value;
    std::array<int, 2> pixel{};
};

constexpr std::string_view kOffset = ".offset";
constexpr std::string_view kPixel = ".pixel";
constexpr std::string_view kApplyCount = ".applyCount";

// `rest` is what follows "material." in the member.
std::optional<MaterialMember> materialMemberOf(std::string_view rest) {
    std::string_view property = rest;
    MaterialMember m;
    if (const auto at = rest.rfind(".pixel("); at != std::string_view::npos) {
        const auto pixel = memberArguments<int, 2>(rest.substr(at + kPixel.size()));
        if (!pixel) return std::nullopt;
        property = rest.substr(0, at);
        m.part = MaterialMember::Part::Pixel;
        m.pixel = *pixel;
    } else if (rest.ends_with(kOffset)) {
        property = rest.substr(0, rest.size() - kOffset.size());
        m.part = MaterialMember::Part::Offset;
    } else if (rest.ends_with(kApplyCount)) {
        property = rest.substr(0, rest.size() - kApplyCount.size());
        m.part = MaterialMember::Part::ApplyCount;
    }
    if (property.empty()) return std::nullopt;
    m.property = std::string(property);
    return m;
}

// A property of the material `m` (a float, a vector, "keyword on"), a texture property's
// offset, a pixel of its texture as an RGBA colour or its texture's apply count; a note
// when there is none.
StateValue materialValue(const Material* m, const MaterialMember& member) {
    if (!m) return StateText{"(no material)"};
    const std::string_view property = member.property;
    StateText missing{fmt::format("(no property '{}')", property)};
    switch (member.part) {
        case MaterialMember::Part::Value:
            if (m->hasFloat(property)) return m->getFloat(property);
            if (m->hasVector(property)) return m->getVector(property);
            if (m->isKeywordEnabled(property)) return StateText{"keyword on"};
            return missing;
        case MaterialMember::Part::Offset:
            if (!m->hasTextureProperty(property)) return missing;
            return m->getTextureOffset(property);
        case MaterialMember::Part::Pixel:
        case MaterialMember::Part::ApplyCount: {
            const Texture* texture = m->getTexture(property);
            if (!texture) return StateText{fmt::format("(no texture '{}')", property)};
            if (member.part == MaterialMember::Part::ApplyCount)
                return static_cast<std::int32_t>(texture->applyCount());
            const auto [x, y] = member.pixel;
            if (x < 0 || y < 0 || x >= texture->width() || y >= texture->height())
                return StateText{fmt::format("(no pixel ({}, {}) in a {}x{} texture)", x, y,
                                             texture->width(), texture->height())};
            return texture->getPixel(x, y);
        }
    }
    return missing;
}

}  // namespace

void Renderer::describe(Reflector& r) {
    r("material", sharedMaterial_);
    // The material it draws with: its own instance once it has one, else the shared one.
    r.stateWithArguments("material.",
                         {"material.PROPERTY", "material.PROPERTY.offset",
                          "material.PROPERTY.pixel(X,Y)", "material.PROPERTY.applyCount"},
                         [this](std::string_view rest) -> StateRead {
                             auto member = materialMemberOf(rest);
                             if (!member) return {};
                             return [this, member = std::move(*member)] {
                                 return std::optional(materialValue(renderedMaterial(), member));
                             };
                         });
}

}  // namespace arl
