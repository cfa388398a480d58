#include "platform/render/gl/gl_frame_renderer.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/engine_object.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/gl/gl_overlay_pass.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace arl::gl {

namespace {

constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aLocalToWorld;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vNormal = mat3(transpose(inverse(aLocalToWorld))) * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * aLocalToWorld * vec4(aPosition, 1.0);
}
)";

constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uBaseMap;
uniform vec4 uBaseMapScaleOffset;
uniform vec3 uEmission;
uniform vec3 uToLight;
uniform float uAmbient;
out vec4 fragColour;
void main() {
    vec4 base = uColor * texture(uBaseMap, vUv * uBaseMapScaleOffset.xy + uBaseMapScaleOffset.zw);
    float diffuse = max(dot(normalize(vNormal), uToLight), 0.0);
    fragColour = vec4(base.rgb * (uAmbient + (1.0 - uAmbient) * diffuse) + uEmission, base.a);
}
)";

constexpr const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
uniform mat4 uViewProjection;
out vec4 vColour;
void main() {
    vColour = aColour;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kLineFragment = R"(#version 330 core
in vec4 vColour;
out vec4 fragColour;
void main() { fragColour = vColour; }
)";

// Towards the light: from above, a little from the right and from the viewer's side of a
// camera looking along +z.
const glm::vec3 kToLight = glm::normalize(glm::vec3(0.4f, 1.0f, -0.6f));
constexpr float kAmbient = 0.3f;

constexpr GLuint kPosition = 0, kNormal = 1, kUv = 2, kLocalToWorld = 3, kLineColour = 1;

const void* byteOffset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// One vertex as the line shader reads it.
struct LineVertex {
    glm::vec3 position;
    glm::vec4 colour;
};

// One vertex as the lit shader reads it.
struct LitVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// Meshes carry no normals: each vertex takes the area-weighted mean of its triangles'
// faces, which is the face itself for meshes that split their corners (the cube).
std::vector<LitVertex> litVertices(const Mesh& mesh) {
    const auto& positions = mesh.vertices();
    std::vector<LitVertex> out(positions.size(), LitVertex{{}, glm::vec3(0.0f), glm::vec2(0.0f)});
    for (std::size_t i = 0; i < positions.size(); ++i) {
        out[i].position = positions[i];
        if (!mesh.uv().empty()) out[i].uv = mesh.uv()[i];
    }
    const auto& indices = mesh.indices();
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const glm::vec3& a = positions[indices[t]];
        const glm::vec3 face =
            glm::cross(positions[indices[t + 1]] - a, positions[indices[t + 2]] - a);
        for (std::size_t k = 0; k < 3; ++k) out[indices[t + k]].normal += face;
    }
    for (LitVertex& v : out)
        if (glm::length(v.normal) > 0.0f) v.normal = glm::normalize(v.normal);
    return out;
}

// A mesh's buffers for one frame; meshes change and go, so none is kept past it.
struct MeshBuffers {
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
};

// A texture as last uploaded: the handle tells when its texture is gone.
struct UploadedTexture {
    WeakHandle<const Texture> texture;
    GLuint id = 0;
    int applyCount = 0;
};

std::vector<std::uint8_t> texelBytes(const Texture& texture) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(texture.width()) *
                  static_cast<std::size_t>(texture.height()) * 4);
    for (int y = 0; y < texture.height(); ++y)
        for (int x = 0; x < texture.width(); ++x) {
            const glm::vec4 c = texture.getPixel(x, y);
            for (int k = 0; k < 4; ++k)
                bytes.push_back(static_cast<std::uint8_t>(std::lround(c[k] * 255.0f)));
        }
    return bytes;
}

}  // namespace

struct GlFrameRenderer::State {
    GLuint litProgram = 0;
    GLuint lineProgram = 0;
    GLuint instanceBuffer = 0;
    GLuint lineVao = 0;
    GLuint lineBuffer = 0;
    GLuint whiteTexture = 0;
    GLuint framebuffer = 0;
    GLuint colourBuffer = 0;
    GLuint depthBuffer = 0;
    int width = 0;
    int height = 0;
    std::unordered_map<const Texture*, UploadedTexture> textures;
    std::unordered_map<const Mesh*, MeshBuffers> meshes;  // this frame's
    GlOverlayPass overlay;

    State();
    ~State();
    void resize(int w, int h);
    const MeshBuffers& buffers(const Mesh& mesh);
    GLuint texture(const Texture* texture);
    void dropGoneTextures();
    void useMaterial(const Material* material);
    void drawMesh(const Mesh& mesh, const Material* material, const SubMesh& range,
                  const glm::mat4* matrices, int count);
    void drawCamera(const DrawList& draws, const CameraRender& render);
    void drawLines(const DrawList& draws, const Camera* camera, const glm::mat4& viewProjection);
    void endFrame();
    GLint uniform(GLuint program, const char* name) const {
        return glGetUniformLocation(program, name);
    }
};

GlFrameRenderer::State::State()
    : litProgram(linkProgram(kLitVertex, kLitFragment)),
      lineProgram(linkProgram(kLineVertex, kLineFragment)) {
    glGenBuffers(1, &instanceBuffer);
    glGenVertexArrays(1, &lineVao);
    glGenBuffers(1, &lineBuffer);
    glBindVertexArray(lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer);
    constexpr GLsizei kLineStride = sizeof(glm::vec3) + sizeof(glm::vec4);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, kLineStride, byteOffset(0));
    glEnableVertexAttribArray(kLineColour);
    glVertexAttribPointer(kLineColour, 4, GL_FLOAT, GL_FALSE, kLineStride,
                          byteOffset(sizeof(glm::vec3)));
    glBindVertexArray(0);

    // What a material without a main texture samples.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlFrameRenderer::State::~State() {
    for (const auto& entry : textures) glDeleteTextures(1, &entry.second.id);
    glDeleteTextures(1, &whiteTexture);
    glDeleteRenderbuffers(1, &colourBuffer);
    glDeleteRenderbuffers(1, &depthBuffer);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteBuffers(1, &lineBuffer);
    glDeleteVertexArrays(1, &lineVao);
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteProgram(lineProgram);
    glDeleteProgram(litProgram);
}

void GlFrameRenderer::State::resize(int w, int h) {
    if (framebuffer && w == width && h == height) return;
    glDeleteRenderbuffers(1, &colourBuffer);
    glDeleteRenderbuffers(1, &depthBuffer);
    glDeleteFramebuffers(1, &framebuffer);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &colourBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, colourBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colourBuffer);
    glGenRenderbuffers(1, &depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error(
            fmt::format("the driver cannot give a {}x{} framebuffer to draw into", w, h));
    width = w;
    height = h;
}

const MeshBuffers& GlFrameRenderer::State::buffers(const Mesh& mesh) {
    if (auto found = meshes.find(&mesh); found != meshes.end()) return found->second;
    MeshBuffers b;
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.vertices);
    glGenBuffers(1, &b.indices);
    glBindVertexArray(b.vao);
    const std::vector<LitVertex> vertices = litVertices(mesh);
    glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(LitVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(LitVertex),
                          byteOffset(offsetof(LitVertex, position)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(LitVertex),
                          byteOffset(offsetof(LitVertex, normal)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(LitVertex),
                          byteOffset(offsetof(LitVertex, uv)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    // Every draw is instanced: a renderer's draw is one instance of its matrix.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(kLocalToWorld + column);
        glVertexAttribPointer(kLocalToWorld + column, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                              byteOffset(column * sizeof(glm::vec4)));
        glVertexAttribDivisor(kLocalToWorld + column, 1);
    }
    glBindVertexArray(0);
    return meshes.emplace(&mesh, b).first->second;
}

// Uploaded when first seen and again whenever its apply count has grown.
GLuint GlFrameRenderer::State::texture(const Texture* source) {
    if (!source) return whiteTexture;
    UploadedTexture& up = textures[source];
    const bool fresh = up.id == 0;
    if (fresh) {
        up.texture = WeakHandle<const Texture>(*source);
        up.applyCount = source->applyCount();
        glGenTextures(1, &up.id);
        glBindTexture(GL_TEXTURE_2D, up.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    glBindTexture(GL_TEXTURE_2D, up.id);
    if (fresh || source->applyCount() > up.applyCount) {
        up.applyCount = source->applyCount();
        const std::vector<std::uint8_t> bytes = texelBytes(*source);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, source->width(), source->height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, bytes.data());
    }
    return up.id;
}

// A texture made later may take a gone one's address: its upload must not be reused.
void GlFrameRenderer::State::dropGoneTextures() {
    std::erase_if(textures, [](const auto& entry) {
        if (entry.second.texture.alive()) return false;
        glDeleteTextures(1, &entry.second.id);
        return true;
    });
}

// Without a material, or without "_Color", a surface is white.
void GlFrameRenderer::State::useMaterial(const Material* material) {
    const bool coloured = material && material->hasVector("_Color");
    const glm::vec4 colour = coloured ? material->getColor("_Color") : glm::vec4(1.0f);
    const glm::vec2 scale =
        material ? material->getTextureScale(Material::kMainTexture) : glm::vec2(1.0f);
    const glm::vec2 offset =
        material ? material->getTextureOffset(Material::kMainTexture) : glm::vec2(0.0f);
    const bool emits = material && material->isKeywordEnabled("_EMISSION");
    const glm::vec3 emission =
        emits ? glm::vec3(material->getColor("_EmissionColor")) : glm::vec3(0);
    glUniform4fv(uniform(litProgram, "uColor"), 1, glm::value_ptr(colour));
    glUniform4f(uniform(litProgram, "uBaseMapScaleOffset"), scale.x, scale.y, offset.x, offset.y);
    glUniform3fv(uniform(litProgram, "uEmission"), 1, glm::value_ptr(emission));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture(material ? material->mainTexture() : nullptr));
}

void GlFrameRenderer::State::drawMesh(const Mesh& mesh, const Material* material,
                                      const SubMesh& range, const glm::mat4* matrices, int count) {
    if (range.indexCount == 0) return;
    const MeshBuffers& b = buffers(mesh);
    useMaterial(material);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(glm::mat4)) * count, matrices,
                 GL_STREAM_DRAW);
    glBindVertexArray(b.vao);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
                            byteOffset(range.indexStart * sizeof(std::uint32_t)), count);
}

void GlFrameRenderer::State::drawCamera(const DrawList& draws, const CameraRender& render) {
    const glm::vec4 rect = render.camera->pixelRect();
    const auto x = static_cast<GLint>(std::lround(rect.x));
    const auto y = static_cast<GLint>(std::lround(rect.y));
    const auto w = static_cast<GLsizei>(std::lround(rect.z));
    const auto h = static_cast<GLsizei>(std::lround(rect.w));
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    const glm::mat4 viewProjection =
        render.camera->projectionMatrix() * render.camera->worldToCameraMatrix();
    glUseProgram(litProgram);
    glUniformMatrix4fv(uniform(litProgram, "uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glUniform3fv(uniform(litProgram, "uToLight"), 1, glm::value_ptr(kToLight));
    glUniform1f(uniform(litProgram, "uAmbient"), kAmbient);
    glUniform1i(uniform(litProgram, "uBaseMap"), 0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    // Meshes wind counter-clockwise seen from the front in the engine's axes; camera space
    // mirrors z, so on the screen their fronts wind clockwise.
    glFrontFace(GL_CW);
    blendOverOpaque();
    for (const RendererDraw& d : render.draws) {
        const SubMesh whole{0, static_cast<std::uint32_t>(d.mesh->indices().size())};
        drawMesh(*d.mesh, d.material, whole, &d.localToWorld, 1);
    }
    for (const InstancedDraw& d : draws.instancedDraws()) {
        // The mesh may have been given fewer sub-meshes since the call.
        if (d.subMesh >= d.mesh->subMeshCount()) continue;
        drawMesh(*d.mesh, d.material, d.mesh->subMeshes()[static_cast<std::size_t>(d.subMesh)],
                 &draws.instanceMatrices()[d.firstMatrix], d.count);
    }
    drawLines(draws, render.camera, viewProjection);
}

// Lines hide behind what is nearer without hiding anything themselves. Immediate lines belong to
// the camera that had just rendered; debug lines show in every camera.
void GlFrameRenderer::State::drawLines(const DrawList& draws, const Camera* camera,
                                       const glm::mat4& viewProjection) {
    std::vector<LineVertex> vertices;
    for (const LineSegment& l : draws.lines())
        if (!l.camera || l.camera == camera)
            vertices.insert(vertices.end(), {{l.from, l.colour}, {l.to, l.toColour}});
    for (const DebugLine& l : draws.debugLines())
        vertices.insert(vertices.end(), {{l.from, l.colour}, {l.to, l.colour}});
    if (vertices.empty()) return;
    glUseProgram(lineProgram);
    glUniformMatrix4fv(uniform(lineProgram, "uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(LineVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices.size()));
    glDepthMask(GL_TRUE);
}

void GlFrameRenderer::State::endFrame() {
    for (const auto& entry : meshes) {
        glDeleteVertexArrays(1, &entry.second.vao);
        glDeleteBuffers(1, &entry.second.vertices);
        glDeleteBuffers(1, &entry.second.indices);
    }
    meshes.clear();
    glBindVertexArray(0);
}

GlFrameRenderer::GlFrameRenderer() : state_(std::make_unique<State>()) {}
GlFrameRenderer::~GlFrameRenderer() = default;

Picture GlFrameRenderer::render(const DrawList& draws, int width, int height,
                                const glm::vec4& background) {
    State& s = *state_;
    s.resize(width, height);
    s.dropGoneTextures();
    glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
    glViewport(0, 0, width, height);
    glClearColor(background.x, background.y, background.z, background.w);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const CameraRender& render : draws.cameraRenders()) s.drawCamera(draws, render);
    s.overlay.draw(draws, width, height);
    s.endFrame();

    Picture image(width, height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    return image;
}

}  // namespace arl::gl
