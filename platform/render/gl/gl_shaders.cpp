/*
 * Holds the GLSL for surfaces and lines. Surfaces share one vertex stage, while each fragment
 * stage is put together from a common part and the surface shader's own text. The outputs of the
 * vertex stage must match the inputs of the common part by name and type, or the program does not
 * link.
 */
#include "platform/render/gl/gl_shaders.h"

#include <string_view>

#include "platform/render/surface_shader.h"

namespace arl::gl {

namespace {

// The inverse transpose keeps normals perpendicular to a surface under uneven scale, though not of
// unit length; the fragment stage normalises them. The matrix attribute takes four locations, 3 to
// 6, one for each column, and its last column is the instance's origin, passed on as vCentre.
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

}  // namespace

const char* surfaceVertexSource() { return kSurfaceVertex; }

std::string surfaceFragmentSource(const SurfaceShader& shader) {
    // The common part has to come first: it opens with the #version line and declares the inputs,
    // uniforms and functions that the shader's main can use.
    std::string source(kSurfaceCommon);
    source += shader.main;
    return source;
}

// Location 1 is the colour here, but the normal in the surface stage. The extern declaration in
// the header gives this constant external linkage; without it a const at namespace scope is
// private to its file.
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
