#include "platform/render/gl/gl_shaders.h"

#include <array>
#include <string_view>

#include "platform/render/material.h"
#include "platform/render/shader.h"

namespace arl::gl {

namespace {

constexpr const char* kSurfaceVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aLocalToWorld;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec2 vUv;
out vec3 vWorld;
out vec3 vCentre;
void main() {
    vNormal = mat3(transpose(inverse(aLocalToWorld))) * aNormal;
    vUv = aUv;
    vec4 world = aLocalToWorld * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vCentre = aLocalToWorld[3].xyz;
    gl_Position = uViewProjection * world;
}
)";

// What every surface shader starts with: the surface colour ("_Color" times "_BaseMap")
// and the one light.
constexpr std::string_view kSurfaceCommon = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
in vec3 vCentre;
uniform vec4 uColor;
uniform sampler2D uBaseMap;
uniform vec4 uBaseMapScaleOffset;
uniform vec3 uEmission;
uniform vec3 uToLight;
uniform float uAmbient;
uniform vec4 uViewport;
out vec4 fragColour;
vec4 surface() {
    return uColor * texture(uBaseMap, vUv * uBaseMapScaleOffset.xy + uBaseMapScaleOffset.zw);
}
// A back face (seen where culling is off) is lit as the side facing the viewer.
vec3 normal() { return normalize(gl_FrontFacing ? vNormal : -vNormal); }
vec3 lit(vec3 colour) {
    float diffuse = max(dot(normal(), uToLight), 0.0);
    return colour * (uAmbient + (1.0 - uAmbient) * diffuse) + uEmission;
}
)";

constexpr std::string_view kLitMain = R"(
void main() {
    vec4 base = surface();
    fragColour = vec4(lit(base.rgb), base.a);
}
)";

// Cut away above the world height uCutoffHeight, the edge moved up and down by up to
// uNoiseStrength by a smooth noise of the world position, and glowing just below it.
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

// Lit from the world direction uSunDirection (towards the sun), with a soft terminator;
// the dark side keeps a faint glow. A zero direction lights the whole face.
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

// uTurn is a fraction of a full turn: the sun, overhead (+y) at 0, turned that much about
// +z. The half of the surface towards it (seen from the object's centre) is day, lit in
// the surface colour at its alpha; the other half is a translucent night blue.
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

// The surface shaders, by the index their programs are kept at.
struct SurfaceShader {
    std::string_view name;  // the shader a material names; empty for the lit one
    std::string_view main;
    bool hidesBackFaces;
};
constexpr std::array<SurfaceShader, kSurfaceShaderCount> kSurfaceShaders{
    SurfaceShader{{}, kLitMain, true},
    SurfaceShader{Shader::kDissolve, kDissolveMain, false},
    SurfaceShader{Shader::kMoonPhase, kMoonPhaseMain, true},
    SurfaceShader{Shader::kDayNight, kDayNightMain, true},
    SurfaceShader{Shader::kDoorway, kDoorwayMain, true},
};

}  // namespace

std::size_t surfaceShaderOf(const Material* material) {
    const Shader* shader = material ? material->shader() : nullptr;
    for (std::size_t i = 1; shader && i < kSurfaceShaders.size(); ++i)
        if (kSurfaceShaders[i].name == shader->name()) return i;
    return 0;
}

const char* surfaceVertexSource() { return kSurfaceVertex; }

std::string surfaceFragmentSource(std::size_t shader) {
    std::string source(kSurfaceCommon);
    source += kSurfaceShaders.at(shader).main;
    return source;
}

bool hidesBackFaces(std::size_t shader) { return kSurfaceShaders.at(shader).hidesBackFaces; }

const char* const kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
uniform mat4 uViewProjection;
out vec4 vColour;
void main() {
    vColour = aColour;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kLineFragment = R"(#version 330 core
in vec4 vColour;
out vec4 fragColour;
void main() { fragColour = vColour; }
)";

}  // namespace arl::gl
