/*
 * Turns a FrameDescription into OpenGL calls, either into its own framebuffer to read pixels back
 * or onto a framebuffer the caller places. Both public draws fill State::screen, which says where
 * screen pixels land, and then run drawFrame. That prepares the render targets, clears, draws the
 * cameras in order and puts the overlay last. The order matters: frameTargets must be filled
 * before a camera or a texture binding indexes it, and surfaces must write depth before particles
 * and lines test against it. Uploads, linked programs and render targets stay in State between
 * frames, so a current context is needed throughout.
 */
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
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/engine_object.h"
#include "platform/render/frame_description.h"
#include "platform/render/gl/gl_object.h"
#include "platform/render/gl/gl_overlay_pass.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_render_state.h"
#include "platform/render/gl/gl_shaders.h"
#include "platform/render/gl/gl_texture.h"
#include "platform/render/render_texture.h"
#include "platform/render/surface_shader.h"

namespace arl::gl {

namespace {

// Towards the light: from above, a little from the right and from the viewer's side of a
// camera looking along +z.
const glm::vec3 kToLight = glm::normalize(glm::vec3(0.4f, 1.0f, -0.6f));
constexpr float kAmbient = 0.3f;

// Surfaces hide what is behind them; lines and particles are hidden by what is nearer
// without hiding anything themselves, and show both sides.
constexpr RenderState kSurfaceState{
    .depthTest = true, .depthWrite = true, .cullBackFaces = true, .blend = true};
// For shaders whose hidesBackFaces is false. Unlike lines and particles these surfaces still write
// depth, so they hide what is drawn behind them later.
constexpr RenderState kBothSidesState{
    .depthTest = true, .depthWrite = true, .cullBackFaces = false, .blend = true};
constexpr RenderState kVertexColouredState{
    .depthTest = true, .depthWrite = false, .cullBackFaces = false, .blend = true};

// A surface shader, linked, with where it reads each uniform.
struct SurfaceProgram {
    ProgramObject program;
    GLint viewProjection = -1;
    GLint viewport = -1;
    // Only the first surfaceParameterCount entries are filled. The rest stay 0, which can be a
    // real uniform location, unlike -1, which OpenGL ignores, so loops must stop at the shader's
    // count.
    std::array<GLint, kMaxSurfaceParameters> parameters{};
};

// Sets once what stays the same for every draw: the light and the texture units. Units are counted
// over the texture parameters alone, so a row of Colour, Texture, Float, Texture gives its
// textures units 0 and 1. That is the order of SurfaceDraw::textures, which drawSurface binds by
// index; the two must stay in step.
SurfaceProgram linkSurface(const SurfaceShader& shader) {
    SurfaceProgram p{linkProgram(surfaceVertexSource(), surfaceFragmentSource(shader).c_str())};
    p.viewProjection = uniformLocation(p.program, "uViewProjection");
    p.viewport = uniformLocation(p.program, "uViewport");
    glUseProgram(p.program.id());
    glUniform3fv(uniformLocation(p.program, "uToLight"), 1, glm::value_ptr(kToLight));
    glUniform1f(uniformLocation(p.program, "uAmbient"), kAmbient);
    GLint unit = 0;
    for (std::size_t i = 0; i < surfaceParameterCount(shader); ++i) {
        const ShaderParameter& parameter = surfaceParameter(shader, i);
        p.parameters[i] = uniformLocation(p.program, std::string(parameter.uniform).c_str());
        if (parameter.kind == ParameterKind::Texture) glUniform1i(p.parameters[i], unit++);
    }
    return p;
}

// Writes to the program in use, so glUseProgram must come first. Every value arrives as a vec4:
// Float takes its x and KeywordRgb its first three components.
void setParameter(ParameterKind kind, GLint location, const glm::vec4& value) {
    switch (kind) {
        case ParameterKind::Float: glUniform1f(location, value.x); break;
        case ParameterKind::Vector:
        case ParameterKind::Colour:
        case ParameterKind::TextureScaleOffset:
            glUniform4fv(location, 1, glm::value_ptr(value));
            break;
        case ParameterKind::KeywordRgb: glUniform3fv(location, 1, glm::value_ptr(value)); break;
        case ParameterKind::Texture: break;  // bound to its unit when linked
    }
}

// A render texture's target, drawn into by the cameras that name it; it goes with its
// texture.
struct RenderTarget {
    // The map's key is only an address, which a later texture could be given again; this handle
    // tells whether the texture the target was made for still exists.
    WeakHandle<const Texture> texture;
    Framebuffer framebuffer;
    TextureObject colour;
    Renderbuffer depth;
};

// Repeating and unfiltered, so whatever coordinates a shader samples at, it gets this one colour.
TextureObject onePixel(std::array<std::uint8_t, 4> rgba) {
    return makeTexture(1, 1, rgba.data(), GL_REPEAT, GL_NEAREST);
}

// Where a frame's screen is drawn: the framebuffer, the screen's size in its own pixels,
// the framebuffer's rectangle they fill and what is around it.
struct ScreenPlacement {
    GLuint framebuffer = 0;
    glm::ivec2 screen{1, 1};
    glm::ivec4 shown{0, 0, 1, 1};
    glm::vec4 border{0.0f};
};

// A screen pixel edge where the placement draws it, rounded to the nearest pixel.
int placedEdge(int at, int shownAt, int shownSize, int screenSize) {
    // Multiplies in double, so a large edge times a large size cannot overflow an int. With a
    // screen 100 wide shown at 10 and 150 wide, edge 33 gives 49.5, rounded away from zero to 50,
    // so it lands at 60.
    return shownAt +
           static_cast<int>(std::lround(static_cast<double>(at) * shownSize / screenSize));
}

}  // namespace

struct GlFrameRenderer::State {
    RenderStateSetter renderState;
    Buffer instanceBuffer = makeBuffer();
    // Takes the instance buffer's id as it is built, so instanceBuffer has to be declared above
    // it: members are initialised in declaration order. The same holds for overlay, which is given
    // uploads and renderState.
    UploadCache uploads{instanceBuffer.id()};
    std::vector<SurfaceProgram> surfacePrograms;
    ProgramObject lineProgram;
    GLint lineViewProjection = -1;
    VertexArray lineVertexArray = makeVertexArray();
    Buffer lineBuffer = makeBuffer();
    // What a material without a texture samples, and what one shows of the render texture
    // its camera is drawing into.
    TextureObject white = onePixel({255, 255, 255, 255});
    TextureObject black = onePixel({0, 0, 0, 255});
    Framebuffer framebuffer;
    Renderbuffer colourBuffer;
    Renderbuffer depthBuffer;
    int width = 0;
    int height = 0;
    std::unordered_map<const RenderTexture*, RenderTarget> targets;
    // Points into `targets`. An unordered_map keeps its elements in place when it grows, so adding
    // targets is harmless, but erasing one leaves its pointer dangling; prepareTargets therefore
    // rebuilds this list after it erases.
    std::vector<const RenderTarget*> frameTargets;  // the frame's, by its target index
    ScreenPlacement screen;                         // the frame's
    GlOverlayPass overlay{uploads, renderState};

    State();
    void resize(int w, int h);
    void drawFrame(const FrameDescription& frame, const glm::vec4& background);
    // A rectangle in the screen's pixels where the placement draws it.
    glm::ivec4 onScreen(const glm::ivec4& r) const;
    RenderTarget& target(const RenderTargetDescription& description);
    void prepareTargets(const FrameDescription& frame);
    // Binds the screen (-1) or one of the frame's render targets, and gives its size in its
    // own pixels.
    glm::ivec2 bindTarget(const FrameDescription& frame, int target);
    GLuint texture(const TextureBinding& binding);
    void drawSurface(const FrameDescription& frame, const SurfaceDraw& draw,
                     const glm::mat4& viewProjection, const glm::vec4& viewport);
    void drawCamera(const FrameDescription& frame, const CameraDescription& camera);
    void drawVertexColoured(const FrameDescription& frame, const RecordRange& vertices, GLenum mode,
                            const glm::mat4& viewProjection);
};

GlFrameRenderer::State::State() : lineProgram(linkProgram(kLineVertex, kLineFragment)) {
    lineViewProjection = uniformLocation(lineProgram, "uViewProjection");
    // Linked in the order of surfaceShaders(), so SurfaceDraw::shader indexes both the table and
    // this vector.
    for (const SurfaceShader& shader : surfaceShaders())
        surfacePrograms.push_back(linkSurface(shader));
    // The vertex array remembers which buffer each attribute reads from at the moment the
    // attribute is set, so lineBuffer must be bound before these calls. Later draws only refill
    // that buffer.
    glBindVertexArray(lineVertexArray.id());
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer.id());
    floatAttribute(kPosition, 3, sizeof(ColouredVertex), offsetof(ColouredVertex, position));
    floatAttribute(kLineColour, 4, sizeof(ColouredVertex), offsetof(ColouredVertex, colour));
    glBindVertexArray(0);
}

// Keeps the framebuffer while the size stays the same and otherwise replaces all three objects.
// Throws when the driver finds the result incomplete.
void GlFrameRenderer::State::resize(int w, int h) {
    if (framebuffer && w == width && h == height) return;
    framebuffer = makeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.id());
    colourBuffer = makeRenderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, colourBuffer.id());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              colourBuffer.id());
    depthBuffer = makeRenderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer.id());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              depthBuffer.id());
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error(
            fmt::format("the driver cannot give a {}x{} framebuffer to draw into", w, h));
    width = w;
    height = h;
}

// Made when a frame first draws into or shows its texture.
RenderTarget& GlFrameRenderer::State::target(const RenderTargetDescription& d) {
    // Indexing adds an empty entry for a texture not seen before; its framebuffer tests false, so
    // it falls through and is built.
    RenderTarget& t = targets[d.texture];
    if (t.framebuffer && t.texture.alive()) return t;
    t.texture = WeakHandle<const Texture>(*d.texture);
    // Colour is a texture because other draws sample it through Source::Target; depth is only
    // tested while drawing, so a renderbuffer is enough.
    t.colour = makeTexture(d.width, d.height, nullptr, GL_CLAMP_TO_EDGE);
    t.depth = makeRenderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth.id());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, d.width, d.height);
    t.framebuffer = makeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour.id(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth.id());
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error(
            fmt::format("the driver cannot give a {}x{} render texture", d.width, d.height));
    return t;
}

// Every picture starts its render textures afresh, opaque black as the screen, so a
// picture never shows what an earlier one drew; those whose texture is gone go.
void GlFrameRenderer::State::prepareTargets(const FrameDescription& frame) {
    // Runs before target() looks anything up, so a new texture at a dead one's address gets an
    // entry of its own.
    std::erase_if(targets, [](const auto& entry) { return !entry.second.texture.alive(); });
    frameTargets.clear();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    renderState.apply(kSurfaceState);  // clearing depth needs it written
    for (const RenderTargetDescription& d : frame.targets) {
        const RenderTarget& t = target(d);
        frameTargets.push_back(&t);
        // Cleared here once, before the cameras. drawCamera clears only depth, so several cameras
        // can add to the same target within one frame.
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer.id());
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
}

// Places both edges and subtracts, instead of scaling the width, so neighbouring rectangles meet
// exactly. With a screen 100 wide shown 150 wide at 10, columns 0 to 33 become 10 to 60 and
// columns 33 to 100 become 60 to 160. Widths rounded alone would be 50 and 101, one pixel too
// many.
glm::ivec4 GlFrameRenderer::State::onScreen(const glm::ivec4& r) const {
    const glm::ivec4& s = screen.shown;
    const int x = placedEdge(r.x, s.x, s.z, screen.screen.x);
    const int y = placedEdge(r.y, s.y, s.w, screen.screen.y);
    return {x, y, placedEdge(r.x + r.z, s.x, s.z, screen.screen.x) - x,
            placedEdge(r.y + r.w, s.y, s.w, screen.screen.y) - y};
}

// The size returned for the screen is its own, before scaling into `shown`. The viewport is left
// for the caller to set.
glm::ivec2 GlFrameRenderer::State::bindTarget(const FrameDescription& frame, int target) {
    if (target < 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer);
        return screen.screen;
    }
    const auto index = static_cast<std::size_t>(target);
    glBindFramebuffer(GL_FRAMEBUFFER, frameTargets[index]->framebuffer.id());
    return {frame.targets[index].width, frame.targets[index].height};
}

GLuint GlFrameRenderer::State::texture(const TextureBinding& binding) {
    using Source = TextureBinding::Source;
    switch (binding.source) {
        case Source::White: return white.id();
        case Source::Texels: return uploads.texture(*binding.texture, binding.version);
        case Source::Target:
            return frameTargets[static_cast<std::size_t>(binding.target)]->colour.id();
        // Sampling a texture attached to the framebuffer being drawn into is undefined in OpenGL,
        // so a plain black pixel stands in for it.
        case Source::Black: return black.id();
    }
    return white.id();
}

// Uniform values persist in a program between draws, so every non-texture parameter is set again
// for each draw. Texture units are shared by all programs, so every one is bound again too, with
// white where the draw names no texture.
void GlFrameRenderer::State::drawSurface(const FrameDescription& frame, const SurfaceDraw& draw,
                                         const glm::mat4& viewProjection,
                                         const glm::vec4& viewport) {
    const MeshBuffers& buffers = uploads.mesh(*draw.mesh, draw.meshVersion);
    const SurfaceShader& shader = surfaceShaders()[draw.shader];
    const SurfaceProgram& p = surfacePrograms[draw.shader];
    glUseProgram(p.program.id());
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform4fv(p.viewport, 1, glm::value_ptr(viewport));
    renderState.apply(shader.hidesBackFaces ? kSurfaceState : kBothSidesState);
    for (std::size_t i = 0; i < surfaceParameterCount(shader); ++i)
        setParameter(surfaceParameter(shader, i).kind, p.parameters[i], draw.values[i]);
    for (std::size_t unit = 0; unit < draw.textures.size(); ++unit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, texture(draw.textures[unit]));
    }
    // Bound after the mesh and texture lookups, which may upload and change the array buffer
    // binding.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.id());
    // The draw's matrices go to the start of the buffer, so the instance attributes need no offset
    // for firstMatrix. Three instances take 3 * 64 = 192 bytes. Giving the buffer new storage each
    // time leaves earlier draws their own data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(glm::mat4)) * draw.instanceCount,
                 &frame.matrices[draw.firstMatrix], GL_STREAM_DRAW);
    glBindVertexArray(buffers.vertexArray.id());
    // The start is passed in bytes, not indices: with 4-byte indices, indexStart 36 becomes offset
    // 144.
    glDrawElementsInstanced(
        GL_TRIANGLES, static_cast<GLsizei>(draw.indices.indexCount), GL_UNSIGNED_INT,
        byteOffset(draw.indices.indexStart * sizeof(std::uint32_t)), draw.instanceCount);
}

void GlFrameRenderer::State::drawCamera(const FrameDescription& frame,
                                        const CameraDescription& camera) {
    const glm::ivec2 into = bindTarget(frame, camera.target);
    const bool onTheScreen = camera.target < 0;
    // Only the screen is scaled by the placement; a render target is drawn at its own size, so its
    // rectangle is used as it is.
    const glm::ivec4 r = onTheScreen ? onScreen(camera.pixelRect) : camera.pixelRect;
    if (camera.background)
        overlay.drawQuads({*camera.background}, into,
                          onTheScreen ? screen.shown : glm::ivec4(0, 0, into));
    glViewport(r.x, r.y, r.z, r.w);
    // glClear ignores the viewport but obeys the scissor, so without it the depth of other
    // cameras' rectangles would be cleared as well. Clearing after the background also keeps any
    // depth from that from hiding surfaces.
    glScissor(r.x, r.y, r.z, r.w);
    glEnable(GL_SCISSOR_TEST);
    renderState.apply(kSurfaceState);  // clearing depth needs it written
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    // The rectangle in framebuffer pixels, as given to glViewport, which differs from
    // camera.pixelRect when the screen is scaled.
    const glm::vec4 viewport(r);
    for (std::size_t i = 0; i < camera.draws.count; ++i)
        drawSurface(frame, frame.draws[camera.draws.first + i], camera.viewProjection, viewport);
    drawVertexColoured(frame, camera.particleVertices, GL_TRIANGLES, camera.viewProjection);
    drawVertexColoured(frame, camera.lineVertices, GL_LINES, camera.viewProjection);
}

// Unlit, in the vertices' colours.
void GlFrameRenderer::State::drawVertexColoured(const FrameDescription& frame,
                                                const RecordRange& vertices, GLenum mode,
                                                const glm::mat4& viewProjection) {
    // Besides saving work, this keeps the code below from taking the address of an element in an
    // empty vector.
    if (vertices.count == 0) return;
    glUseProgram(lineProgram.id());
    glUniformMatrix4fv(lineViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    renderState.apply(kVertexColouredState);
    glBindVertexArray(lineVertexArray.id());
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.count * sizeof(ColouredVertex)),
                 &frame.vertices[vertices.first], GL_STREAM_DRAW);
    glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.count));
}

GlFrameRenderer::GlFrameRenderer() : state_(std::make_unique<State>()) {}
// Defined here because unique_ptr needs the complete State to destroy it, and the header only
// declares it.
GlFrameRenderer::~GlFrameRenderer() = default;

const UploadCounts& GlFrameRenderer::uploads() const { return state_->uploads.counts(); }

// The placement's framebuffer is filled with its border, the screen's rectangle with the
// background; then the cameras draw and the overlay goes over them.
void GlFrameRenderer::State::drawFrame(const FrameDescription& frame, const glm::vec4& background) {
    uploads.dropGone();
    // Comes before the screen is bound because it binds each render target in turn. It also leaves
    // depth writing on, which the depth clear below relies on.
    prepareTargets(frame);
    glBindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer);
    glDisable(GL_SCISSOR_TEST);
    const glm::vec4& border = screen.border;
    glClearColor(border.x, border.y, border.z, border.w);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // When the colours are equal, the first clear has already filled the screen's rectangle. Depth
    // was cleared everywhere too, so the second clear touches colour only.
    if (background != border) {
        const glm::ivec4& r = screen.shown;
        glScissor(r.x, r.y, r.z, r.w);
        glEnable(GL_SCISSOR_TEST);
        glClearColor(background.x, background.y, background.z, background.w);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    for (const CameraDescription& camera : frame.cameras) drawCamera(frame, camera);
    // The last camera may have left a render target bound, and a frame may have no cameras, so the
    // screen is bound again for the overlay.
    bindTarget(frame, -1);
    overlay.drawQuads(frame.overlay, screen.screen, screen.shown);
    // Index buffer bindings belong to the bound vertex array, so leaving one bound would let later
    // code change it by accident.
    glBindVertexArray(0);
}

void GlFrameRenderer::drawOnSurface(const FrameDescription& frame, const glm::vec4& background,
                                    const SurfacePlacement& placement) {
    State& s = *state_;
    s.screen = {
        placement.framebuffer, {frame.width, frame.height}, placement.shown, placement.border};
    s.drawFrame(frame, background);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Picture GlFrameRenderer::render(const FrameDescription& frame, const glm::vec4& background) {
    State& s = *state_;
    // Must come before the placement is filled, since a new size replaces the framebuffer whose id
    // is stored there.
    s.resize(frame.width, frame.height);
    // Shown at its own size from the origin, so placedEdge returns each edge unchanged. The border
    // equals the background, so drawFrame clears just once.
    s.screen = {s.framebuffer.id(),
                {frame.width, frame.height},
                {0, 0, frame.width, frame.height},
                background};
    s.drawFrame(frame, background);
    Picture image(frame.width, frame.height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reads the framebuffer that drawFrame bound last for the overlay. OpenGL returns the bottom
    // row first, packed without padding: a 3-pixel row takes 12 bytes.
    glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    return image;
}

}  // namespace arl::gl
