#include "platform/render/shader.h"

#include <array>

namespace arl {

namespace {

constexpr std::array kBuiltinShaders{Shader(Shader::kVertexColour, 1)};

}  // namespace

const Shader* Shader::find(std::string_view name) {
    for (const Shader& shader : kBuiltinShaders)
        if (shader.name() == name) return &shader;
    return nullptr;
}

}  // namespace arl
