#include "platform/render/surface_shader.h"

#include <array>

#include "platform/render/material.h"
#include "platform/render/shader.h"

namespace arl {

namespace {

// What every surface shader reads: the surface colour ("_Color" times "_BaseMap" with
// its offset and scale) and the emission added to the lit colour.
constexpr std::array kEverySurface{
    ShaderParameter{"uColor", "_Color", ParameterKind::Colour},
    ShaderParameter{"uBaseMap", Material::kMainTexture, ParameterKind::Texture},
    ShaderParameter{"uBaseMapScaleOffset", Material::kMainTexture,
                    ParameterKind::TextureScaleOffset},
    ShaderParameter{"uEmission", "_EmissionColor", ParameterKind::KeywordRgb, "_EMISSION"},
};

constexpr std::string_view kLitMain = R"(
void main() {
    vec4 base = surface();
    fragColour = vec4(lit(base.rgb), base.a);
}
)";

// Cut away above the world height "_CutoffHeight", the edge moved up and down by up to
// "_NoiseStrength" by a smooth noise of the world position, and glowing just below it.
constexpr std::array kDissolveParameters{
    ShaderParameter{"uCutoffHeight", "_CutoffHeight", ParameterKind::Float},
    ShaderParameter{"uNoiseStrength", "_NoiseStrength", ParameterKind::Float},
};
constexpr std::string_view kDissolveMain = R"(
uniform float uCutoffHeight;
uniform float uNoiseStrength;
float hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1) * 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float noise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(hash(i), hash(i + vec3(1, 0, 0)), f.x),
                   mix(hash(i + vec3(0, 1, 0)), hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(hash(i + vec3(0, 0, 1)), hash(i + vec3(1, 0, 1)), f.x),
                   mix(hash(i + vec3(0, 1, 1)), hash(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}
void main() {
    float edge = uCutoffHeight + (noise(vWorld * 6.0) * 2.0 - 1.0) * uNoiseStrength;
    float below = edge - vWorld.y;
    if (below < 0.0) discard;
    vec4 base = surface();
    float glow = 1.0 - smoothstep(0.0, 0.06, below);
    fragColour = vec4(mix(lit(base.rgb), vec3(1.0, 0.55, 0.15), glow), base.a);
}
)";

// Lit from the world direction "Vector3_BB28AB1D" (towards the sun), with a soft
// terminator; the dark side keeps a faint glow. A zero direction lights the whole face.
constexpr std::array kMoonPhaseParameters{
    ShaderParameter{"uSunDirection", "Vector3_BB28AB1D", ParameterKind::Vector},
};
constexpr std::string_view kMoonPhaseMain = R"(
uniform vec4 uSunDirection;
void main() {
    vec4 base = surface();
    vec3 n = normal();
    vec3 sun = length(uSunDirection.xyz) > 0.0 ? normalize(uSunDirection.xyz) : n;
    float facing = dot(n, sun);
    float day = smoothstep(-0.05, 0.05, facing);
    fragColour = vec4(base.rgb * mix(0.04, 0.15 + 0.85 * max(facing, 0.0), day) + uEmission, base.a);
}
)";

// "Vector1_4385052A" is a fraction of a full turn: the sun, overhead (+y) at 0, turned
// that much about +z. The half of the surface towards it (seen from the object's centre)
// is day, lit in the surface colour at its alpha; the other half is a translucent night
// blue.
constexpr std::array kDayNightParameters{
    ShaderParameter{"uTurn", "Vector1_4385052A", ParameterKind::Float},
};
constexpr std::string_view kDayNightMain = R"(
uniform float uTurn;
void main() {
    vec4 base = surface();
    float a = 6.2831853 * uTurn;
    vec3 sun = vec3(-sin(a), cos(a), 0.0);
    vec3 outward = vWorld - vCentre;
    float side = length(outward) > 0.0 ? dot(normalize(outward), sun) : 1.0;
    float day = smoothstep(-0.1, 0.1, side);
    fragColour = mix(vec4(0.02, 0.03, 0.12, 0.85), vec4(lit(base.rgb), base.a), day);
}
)";

// "_BaseMap" where the point lies in the camera's rectangle, unlit, tinted by "_Color".
constexpr std::string_view kDoorwayMain = R"(
void main() {
    vec2 at = (gl_FragCoord.xy - uViewport.xy) / uViewport.zw;
    fragColour = vec4(texture(uBaseMap, at).rgb * uColor.rgb, uColor.a);
}
)";

constexpr std::array kSurfaceShaders{
    SurfaceShader{{}, {}, kLitMain, true},
    SurfaceShader{Shader::kDissolve, kDissolveParameters, kDissolveMain, false},
    SurfaceShader{Shader::kMoonPhase, kMoonPhaseParameters, kMoonPhaseMain, true},
    SurfaceShader{Shader::kDayNight, kDayNightParameters, kDayNightMain, true},
    SurfaceShader{Shader::kDoorway, {}, kDoorwayMain, true},
};

constexpr bool everyRowFits() {
    for (const SurfaceShader& shader : kSurfaceShaders) {
        std::size_t textures = 0;
        for (const ShaderParameter& p : kEverySurface)
            textures += p.kind == ParameterKind::Texture ? 1 : 0;
        for (const ShaderParameter& p : shader.parameters)
            textures += p.kind == ParameterKind::Texture ? 1 : 0;
        if (kEverySurface.size() + shader.parameters.size() > kMaxSurfaceParameters ||
            textures > kMaxSurfaceTextures)
            return false;
    }
    return true;
}
static_assert(everyRowFits(), "a surface shader has more parameters than a draw keeps");

}  // namespace

std::span<const SurfaceShader> surfaceShaders() { return kSurfaceShaders; }

std::size_t surfaceShaderOf(const Material* material) {
    const Shader* shader = material ? material->shader() : nullptr;
    for (std::size_t i = 1; shader && i < kSurfaceShaders.size(); ++i)
        if (kSurfaceShaders[i].name == shader->name()) return i;
    return 0;
}

std::size_t surfaceParameterCount(const SurfaceShader& shader) {
    return kEverySurface.size() + shader.parameters.size();
}

const ShaderParameter& surfaceParameter(const SurfaceShader& shader, std::size_t index) {
    return index < kEverySurface.size() ? kEverySurface[index]
                                        : shader.parameters[index - kEverySurface.size()];
}

}  // namespace arl
