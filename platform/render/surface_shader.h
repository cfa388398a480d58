#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace arl {

class Material;

// How a surface shader's uniform takes its value from the material drawn.
enum class ParameterKind : std::uint8_t {
    Float,               // the float property; 0 when unset
    Vector,              // the vector property; 0 when unset
    Colour,              // the colour property; white when unset
    TextureScaleOffset,  // the texture property's scale (x, y) and offset (z, w)
    KeywordRgb,          // the colour property's red, green and blue while `keyword` is on; else 0
    Texture,             // the texture property, sampled; white when unset
};

// One uniform of a surface shader and the material property that feeds it.
struct ShaderParameter {
    std::string_view uniform;
    std::string_view property;
    ParameterKind kind;
    std::string_view keyword = {};  // for KeywordRgb
};

// A shader that draws meshes: its row in the table of surface shaders. Every surface
// shader takes the parameters every one has (surfaceParameter() lists them first), then
// its own; `main` is the fragment stage's main function in GLSL 3.30, after the part all
// surface shaders share (the surface colour, the one light).
struct SurfaceShader {
    std::string_view name;  // the built-in shader a material names; empty for the lit one
    std::span<const ShaderParameter> parameters;  // its own
    std::string_view main;
    bool hidesBackFaces;
};

// The surface shaders, the lit one first.
std::span<const SurfaceShader> surfaceShaders();
// The row a material is drawn with: its shader's, or the lit one for any other shader,
// or none.
std::size_t surfaceShaderOf(const Material* material);
// Every parameter of a row, those every surface shader has first.
std::size_t surfaceParameterCount(const SurfaceShader& shader);
const ShaderParameter& surfaceParameter(const SurfaceShader& shader, std::size_t index);
// The most parameters any row has, and the most textures.
inline constexpr std::size_t kMaxSurfaceParameters = 6;
inline constexpr std::size_t kMaxSurfaceTextures = 1;

}  // namespace arl
