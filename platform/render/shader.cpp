/*
 * Keeps the built-in shaders in one constant table that both find and names walk, so a shader
 * added there appears in both. Pointers from find stay valid because the table has static storage.
 */
#include "platform/render/shader.h"

#include <array>

namespace arl {

namespace {

constexpr std::array kBuiltinShaders{Shader(Shader::kVertexColour, 1), Shader(Shader::kDissolve, 1),
                                     Shader(Shader::kMoonPhase, 1), Shader(Shader::kDayNight, 1),
                                     Shader(Shader::kDoorway, 1)};

}  // namespace

const Shader* Shader::find(std::string_view name) {
    for (const Shader& shader : kBuiltinShaders)
        if (shader.name() == name) return &shader;
    return nullptr;
}

std::vector<std::string_view> Shader::names() {
    std::vector<std::string_view> out;
    for (const Shader& shader : kBuiltinShaders) out.push_back(shader.name());
    return out;
}

}  // namespace arl
