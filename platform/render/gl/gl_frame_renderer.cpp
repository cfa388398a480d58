#include "platform/render/gl/gl_frame_renderer.h"

#include <array>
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
#include "platform/render/gl/gl_shaders.h"
#include "platform/render/gl/gl_texture.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture.h"

namespace arl::gl {

namespace {

// Towards the light: from above, a little from the right and from the viewer's side of a
// camera looking along +z.
const glm::vec3 kToLight = glm::normalize(glm::vec3(0.4f, 1.0f, -0.6f));
constexpr float kAmbient = 0.3f;

// One vertex as the line shader reads it.
struct LineVertex {
    glm::vec3 position;
    glm::vec4 colour;
};

// A render texture's target, drawn into by the cameras that name it.
struct RenderTarget {
    WeakHandle<const Texture> texture;
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;
};

// One vertex as the lit shader reads it.
struct LitVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// A mesh's own normals when it has them; otherwise each vertex takes the area-weighted
// mean of its triangles' faces, which is the face itself for meshes that split their
// corners (the cube).
std::vector<LitVertex> litVertices(const Mesh& mesh) {
    const auto& positions = mesh.vertices();
    std::vector<LitVertex> out(positions.size(), LitVertex{{}, glm::vec3(0.0f), glm::vec2(0.0f)});
    for (std::size_t i = 0; i < positions.size(); ++i) {
        out[i].position = positions[i];
        if (!mesh.uv().empty()) out[i].uv = mesh.uv()[i];
    }
    if (!mesh.normals().empty()) {
        for (std::size_t i = 0; i < positions.size(); ++i) out[i].normal = mesh.normals()[i];
        return out;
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

GLuint onePixel(std::array<std::uint8_t, 4> rgba) {
    return makeTexture(1, 1, rgba.data(), GL_REPEAT, GL_NEAREST);
}

void deleteTarget(const RenderTarget& t) {
    glDeleteFramebuffers(1, &t.framebuffer);
    glDeleteTextures(1, &t.colour);
    glDeleteRenderbuffers(1, &t.depth);
}

// What a surface needs of the camera drawing it.
struct CameraView {
    glm::mat4 viewProjection{1.0f};
    glm::vec4 viewport{0.0f};  // x, y, width, height in pixels of what it draws into
};

// Hands `use` what a texture made in code uploads: its own bytes, or transparent black
// for one never set.
template <class Use>
void withTexelBytes(const Texture& texture, Use use) {
    if (const auto bytes = texture.bytes(); !bytes.empty()) return use(bytes.data());
    const std::vector<std::uint8_t> black(
        static_cast<std::size_t>(texture.width()) * static_cast<std::size_t>(texture.height()) * 4,
        0);
    use(black.data());
}

// A quad over the pixel rectangle `rect` (x, y, width, height) showing `picture` cut to
// keep its proportions: its middle, as wide or as tall as the rectangle's shape allows.
OverlayQuad coverQuad(std::shared_ptr<const Picture> picture, const glm::vec4& rect) {
    const float pictureAspect =
        static_cast<float>(picture->width) / static_cast<float>(picture->height);
    const float rectAspect = rect.z / rect.w;
    glm::vec2 half(0.5f);
    if (pictureAspect > rectAspect)
        half.x *= rectAspect / pictureAspect;
    else
        half.y *= pictureAspect / rectAspect;
    const glm::vec2 lo = glm::vec2(0.5f) - half, hi = glm::vec2(0.5f) + half;
    const glm::vec2 from(rect.x, rect.y), to = from + glm::vec2(rect.z, rect.w);
    OverlayQuad quad;
    quad.corners = {from, glm::vec2(from.x, to.y), to, glm::vec2(to.x, from.y)};
    quad.uv = {lo, glm::vec2(lo.x, hi.y), hi, glm::vec2(hi.x, lo.y)};
    quad.picture = std::move(picture);
    return quad;
}

}  // namespace

struct GlFrameRenderer::State {
    std::array<GLuint, kSurfaceShaderCount> surfacePrograms{};
    GLuint lineProgram = 0;
    GLuint instanceBuffer = 0;
    GLuint lineVao = 0;
    GLuint lineBuffer = 0;
    GLuint whiteTexture = 0;
    GLuint blackTexture = 0;
    GLuint framebuffer = 0;
    GLuint colourBuffer = 0;
    GLuint depthBuffer = 0;
    int width = 0;
    int height = 0;
    std::unordered_map<const Texture*, UploadedTexture> textures;
    std::unordered_map<const RenderTexture*, RenderTarget> targets;
    const RenderTexture* drawingInto = nullptr;           // the current camera's target
    std::unordered_map<const Mesh*, MeshBuffers> meshes;  // this frame's
    std::vector<ParticleSprite> particles;                // this frame's, kept for its room
    std::vector<LineVertex> particleVertices;             // kept for its room
    GlOverlayPass overlay;

    State();
    ~State();
    void resize(int w, int h);
    const MeshBuffers& buffers(const Mesh& mesh);
    GLuint texture(const Texture* texture);
    void dropGoneTextures();
    RenderTarget& target(const RenderTexture& texture);
    void clearTargets();
    void bindTarget(const RenderTexture* texture);
    void useMaterial(const Material* material, const CameraView& view);
    void drawMesh(const Mesh& mesh, const Material* material, const SubMesh& range,
                  const glm::mat4* matrices, int count, const CameraView& view);
    void drawCamera(const DrawList& draws, const CameraRender& render);
    void drawParticles(const glm::mat4& worldToCamera, const glm::mat4& viewProjection);
    void drawLines(const DrawList& draws, const Camera* camera, const glm::mat4& viewProjection);
    void drawVertexColoured(const std::vector<LineVertex>& vertices, GLenum mode,
                            const glm::mat4& viewProjection);
    void endFrame();
    GLint uniform(GLuint program, const char* name) const {
        return glGetUniformLocation(program, name);
    }
};

GlFrameRenderer::State::State() : lineProgram(linkProgram(kLineVertex, kLineFragment)) {
    for (std::size_t i = 0; i < kSurfaceShaderCount; ++i)
        surfacePrograms[i] = linkProgram(surfaceVertexSource(), surfaceFragmentSource(i).c_str());
    glGenBuffers(1, &instanceBuffer);
    glGenVertexArrays(1, &lineVao);
    glGenBuffers(1, &lineBuffer);
    glBindVertexArray(lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer);
    constexpr GLsizei kLineStride = sizeof(glm::vec3) + sizeof(glm::vec4);
    floatAttribute(kPosition, 3, kLineStride, 0);
    floatAttribute(kLineColour, 4, kLineStride, sizeof(glm::vec3));
    glBindVertexArray(0);

    // What a material without a main texture samples, and what one shows of the render
    // texture its camera is drawing into.
    whiteTexture = onePixel({255, 255, 255, 255});
    blackTexture = onePixel({0, 0, 0, 255});
}

GlFrameRenderer::State::~State() {
    for (const auto& entry : textures) glDeleteTextures(1, &entry.second.id);
    for (const auto& entry : targets) deleteTarget(entry.second);
    glDeleteTextures(1, &whiteTexture);
    glDeleteTextures(1, &blackTexture);
    glDeleteRenderbuffers(1, &colourBuffer);
    glDeleteRenderbuffers(1, &depthBuffer);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteBuffers(1, &lineBuffer);
    glDeleteVertexArrays(1, &lineVao);
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteProgram(lineProgram);
    for (GLuint p : surfacePrograms) glDeleteProgram(p);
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
    floatAttribute(kPosition, 3, sizeof(LitVertex), offsetof(LitVertex, position));
    floatAttribute(kNormal, 3, sizeof(LitVertex), offsetof(LitVertex, normal));
    floatAttribute(kUv, 2, sizeof(LitVertex), offsetof(LitVertex, uv));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    // Every draw is instanced: a renderer's draw is one instance of its matrix.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint column = 0; column < 4; ++column) {
        floatAttribute(kLocalToWorld + column, 4, sizeof(glm::mat4), column * sizeof(glm::vec4));
        glVertexAttribDivisor(kLocalToWorld + column, 1);
    }
    glBindVertexArray(0);
    return meshes.emplace(&mesh, b).first->second;
}

// Uploaded when first seen and again whenever its apply count has grown.
// A render texture shows what was drawn into it in this picture, except to the camera
// drawing into it, which sees it black.
GLuint GlFrameRenderer::State::texture(const Texture* source) {
    if (!source) return whiteTexture;
    if (const auto* rendered = dynamic_cast<const RenderTexture*>(source)) {
        const GLuint id = rendered == drawingInto ? blackTexture : target(*rendered).colour;
        glBindTexture(GL_TEXTURE_2D, id);
        return id;
    }
    UploadedTexture& up = textures[source];
    if (up.id == 0) {
        up.texture = WeakHandle<const Texture>(*source);
        up.applyCount = source->applyCount();
        withTexelBytes(*source, [&](const std::uint8_t* texels) {
            up.id = makeTexture(source->width(), source->height(), texels, GL_REPEAT);
        });
        return up.id;
    }
    glBindTexture(GL_TEXTURE_2D, up.id);
    if (source->applyCount() > up.applyCount) {
        up.applyCount = source->applyCount();
        withTexelBytes(*source, [&](const std::uint8_t* texels) {
            uploadPixels(source->width(), source->height(), texels);
        });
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

// Made when first drawn into or shown, cleared then; it goes with its texture.
RenderTarget& GlFrameRenderer::State::target(const RenderTexture& texture) {
    RenderTarget& t = targets[&texture];
    if (t.framebuffer) return t;
    t.texture = WeakHandle<const Texture>(texture);
    t.colour = makeTexture(texture.width(), texture.height(), nullptr, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, texture.width(), texture.height());
    GLint drawing = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawing);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error(fmt::format("the driver cannot give a {}x{} render texture",
                                             texture.width(), texture.height()));
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawing));
    return t;
}

// Every picture starts its render textures afresh, opaque black as the screen, so a
// picture never shows what an earlier one drew; those whose texture is gone go.
void GlFrameRenderer::State::clearTargets() {
    std::erase_if(targets, [](const auto& entry) {
        if (entry.second.texture.alive()) return false;
        deleteTarget(entry.second);
        return true;
    });
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glDepthMask(GL_TRUE);
    for (const auto& entry : targets) {
        glBindFramebuffer(GL_FRAMEBUFFER, entry.second.framebuffer);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
}

void GlFrameRenderer::State::bindTarget(const RenderTexture* texture) {
    drawingInto = texture;
    glBindFramebuffer(GL_FRAMEBUFFER, texture ? target(*texture).framebuffer : framebuffer);
}

// Without a material, or without "_Color", a surface is white. Every surface program
// takes every uniform; those it does not have are ignored.
void GlFrameRenderer::State::useMaterial(const Material* material, const CameraView& view) {
    const std::size_t shader = surfaceShaderOf(material);
    const GLuint p = surfacePrograms[shader];
    glUseProgram(p);
    glUniformMatrix4fv(uniform(p, "uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(view.viewProjection));
    glUniform4fv(uniform(p, "uViewport"), 1, glm::value_ptr(view.viewport));
    glUniform3fv(uniform(p, "uToLight"), 1, glm::value_ptr(kToLight));
    glUniform1f(uniform(p, "uAmbient"), kAmbient);
    glUniform1i(uniform(p, "uBaseMap"), 0);
    if (hidesBackFaces(shader))
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    if (material) {
        glUniform1f(uniform(p, "uCutoffHeight"), material->getFloat("_CutoffHeight"));
        glUniform1f(uniform(p, "uNoiseStrength"), material->getFloat("_NoiseStrength"));
        glUniform4fv(uniform(p, "uSunDirection"), 1,
                     glm::value_ptr(material->getVector("Vector3_BB28AB1D")));
        glUniform1f(uniform(p, "uTurn"), material->getFloat("Vector1_4385052A"));
    }
    const bool coloured = material && material->hasVector("_Color");
    const glm::vec4 colour = coloured ? material->getColor("_Color") : glm::vec4(1.0f);
    const glm::vec2 scale =
        material ? material->getTextureScale(Material::kMainTexture) : glm::vec2(1.0f);
    const glm::vec2 offset =
        material ? material->getTextureOffset(Material::kMainTexture) : glm::vec2(0.0f);
    const bool emits = material && material->isKeywordEnabled("_EMISSION");
    const glm::vec3 emission =
        emits ? glm::vec3(material->getColor("_EmissionColor")) : glm::vec3(0);
    glUniform4fv(uniform(p, "uColor"), 1, glm::value_ptr(colour));
    glUniform4f(uniform(p, "uBaseMapScaleOffset"), scale.x, scale.y, offset.x, offset.y);
    glUniform3fv(uniform(p, "uEmission"), 1, glm::value_ptr(emission));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture(material ? material->mainTexture() : nullptr));
}

void GlFrameRenderer::State::drawMesh(const Mesh& mesh, const Material* material,
                                      const SubMesh& range, const glm::mat4* matrices, int count,
                                      const CameraView& view) {
    if (range.indexCount == 0) return;
    const MeshBuffers& b = buffers(mesh);
    useMaterial(material, view);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(glm::mat4)) * count, matrices,
                 GL_STREAM_DRAW);
    glBindVertexArray(b.vao);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
                            byteOffset(range.indexStart * sizeof(std::uint32_t)), count);
}

void GlFrameRenderer::State::drawCamera(const DrawList& draws, const CameraRender& render) {
    bindTarget(render.target);
    const glm::vec4 rect = render.camera->pixelRect();
    const auto x = static_cast<GLint>(std::lround(rect.x));
    const auto y = static_cast<GLint>(std::lround(rect.y));
    const auto w = static_cast<GLsizei>(std::lround(rect.z));
    const auto h = static_cast<GLsizei>(std::lround(rect.w));
    if (w <= 0 || h <= 0) return;
    if (const auto& picture = render.camera->background();
        picture && picture->width > 0 && picture->height > 0) {
        const glm::ivec2 size = render.target
                                    ? glm::ivec2(render.target->width(), render.target->height())
                                    : glm::ivec2(width, height);
        overlay.drawQuads({coverQuad(picture, glm::vec4(x, y, w, h))}, size.x, size.y);
    }
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    const glm::mat4 worldToCamera = render.camera->worldToCameraMatrix();
    const CameraView view{render.camera->projectionMatrix() * worldToCamera,
                          glm::vec4(static_cast<float>(x), static_cast<float>(y),
                                    static_cast<float>(w), static_cast<float>(h))};
    glEnable(GL_DEPTH_TEST);
    // Meshes wind counter-clockwise seen from the front in the engine's axes; camera space
    // mirrors z, so on the screen their fronts wind clockwise.
    glFrontFace(GL_CW);
    blendOverOpaque();
    for (const RendererDraw& d : render.draws) {
        const SubMesh whole{0, static_cast<std::uint32_t>(d.mesh->indices().size())};
        drawMesh(*d.mesh, d.material, whole, &d.localToWorld, 1, view);
    }
    for (const InstancedDraw& d : draws.instancedDraws()) {
        // The mesh may have been given fewer sub-meshes since the call.
        if (d.subMesh >= d.mesh->subMeshCount()) continue;
        drawMesh(*d.mesh, d.material, d.mesh->subMeshes()[static_cast<std::size_t>(d.subMesh)],
                 &draws.instanceMatrices()[d.firstMatrix], d.count, view);
    }
    drawParticles(worldToCamera, view.viewProjection);
    drawLines(draws, render.camera, view.viewProjection);
}

// Squares facing the camera, blended, hidden by what is nearer but hiding nothing.
void GlFrameRenderer::State::drawParticles(const glm::mat4& worldToCamera,
                                           const glm::mat4& viewProjection) {
    if (particles.empty()) return;
    // The camera's right and up axes in the world: the first two rows of its view.
    const glm::vec3 right(worldToCamera[0][0], worldToCamera[1][0], worldToCamera[2][0]);
    const glm::vec3 up(worldToCamera[0][1], worldToCamera[1][1], worldToCamera[2][1]);
    particleVertices.clear();
    for (const ParticleSprite& p : particles) {
        const glm::vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
        const glm::vec3 corners[] = {p.position - r - u, p.position - r + u, p.position + r + u,
                                     p.position + r - u};
        for (std::size_t corner : {0, 1, 2, 0, 2, 3})
            particleVertices.push_back({corners[corner], p.colour});
    }
    drawVertexColoured(particleVertices, GL_TRIANGLES, viewProjection);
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
    if (!vertices.empty()) drawVertexColoured(vertices, GL_LINES, viewProjection);
}

// Unlit, in the vertices' colours, tested against depth but writing none, both sides.
void GlFrameRenderer::State::drawVertexColoured(const std::vector<LineVertex>& vertices,
                                                GLenum mode, const glm::mat4& viewProjection) {
    glUseProgram(lineProgram);
    glUniformMatrix4fv(uniform(lineProgram, "uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(LineVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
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
    s.clearTargets();
    draws.particles(s.particles);
    glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
    glViewport(0, 0, width, height);
    glClearColor(background.x, background.y, background.z, background.w);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const CameraRender& render : draws.cameraRenders()) s.drawCamera(draws, render);
    s.bindTarget(nullptr);
    s.overlay.draw(draws, width, height);
    s.endFrame();

    Picture image(width, height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    return image;
}

}  // namespace arl::gl
