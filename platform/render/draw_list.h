#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/phase_list.h"
#include "platform/core/signal.h"
#include "platform/render/picture.h"

namespace arl {

class Camera;
class Material;
class Mesh;
class ParticleSystem;
class RenderTexture;
class Renderer;

// One renderer's mesh as a camera drew it.
struct RendererDraw {
    const Renderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;  // null when the renderer has no material
    glm::mat4 localToWorld{1.0f};
};

// What one camera drew when it rendered: every enabled renderer with a mesh, in the order
// the renderers were created, into its target texture (null: the screen). There is no
// culling.
struct CameraRender {
    const Camera* camera = nullptr;
    const RenderTexture* target = nullptr;
    std::vector<RendererDraw> draws;
};

// One live particle, in world space: a camera-facing square `size` wide in its colour.
struct ParticleSprite {
    glm::vec3 position{0.0f};
    float size = 0.0f;
    glm::vec4 colour{1.0f};
};

// One drawMeshInstanced call: `count` instances whose matrices start at `firstMatrix`
// in DrawList::instanceMatrices().
struct InstancedDraw {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    std::size_t firstMatrix = 0;
    int count = 0;
};

// A line drawn in immediate mode, in world space, with the material pass set at the time.
// It shades from `colour` at `from` to `toColour` at `to`, each the colour current when
// its vertex was given.
struct LineSegment {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    glm::vec4 colour{1.0f};
    const Material* material = nullptr;  // null when no pass was set
    int pass = 0;
    const Camera* camera = nullptr;  // the camera that had just rendered
    glm::vec4 toColour{1.0f};
};

// A line kept across frames until scaled time reaches `expiresAt`.
struct DebugLine {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    glm::vec4 colour{1.0f};
    double expiresAt = 0.0;
};

// A flat four-sided shape drawn over the cameras' pictures, in screen pixels (origin at the
// bottom-left, y up): its corners bottom-left, top-left, top-right, bottom-right, and the
// colour it blends with by its alpha. With a picture, each corner shows the picture's
// point at its uv ((0, 0) the picture's bottom-left, (1, 1) its top-right corner), tinted
// by the colour. A triangle is a quad whose last two corners coincide.
struct OverlayQuad {
    std::array<glm::vec2, 4> corners{};
    glm::vec4 colour{1.0f};
    std::shared_ptr<const Picture> picture;
    std::array<glm::vec2, 4> uv{};

    bool operator==(const OverlayQuad&) const = default;
};

enum class PrimitiveMode : std::uint8_t { Lines };

// What the frame would draw. Headless nothing reaches a screen; the lists are what tests
// and watches read, and what a frame's description for a renderer is resolved from. The lists
// of one frame are cleared at its start and keep their room, so a steady scene records
// without allocating. They name the cameras, renderers, meshes and materials of their
// frame: read the names as keys, as an object destroyed at the frame's end is gone.
class DrawList {
public:
    // The most instances one drawMeshInstanced call draws.
    static constexpr int kMaxInstancesPerCall = 1023;

    // --- Recorded this frame ---------------------------------------------------------
    // In the order the cameras rendered (see renderCameras).
    std::span<const CameraRender> cameraRenders() const { return {renders_.data(), renderCount_}; }
    const std::vector<InstancedDraw>& instancedDraws() const { return instanced_; }
    std::span<const glm::mat4> instanceMatrices() const { return matrices_; }
    // The matrix of instance `index` of instanced call `call`; throws std::out_of_range.
    const glm::mat4& instanceMatrix(std::size_t call, std::size_t index) const;
    const std::vector<LineSegment>& lines() const { return lines_; }
    // The debug lines still within their duration.
    const std::vector<DebugLine>& debugLines() const { return debugLines_; }

    // The screen overlay, back to front. It is gathered only when asked for, so frames
    // that nobody draws pay nothing for it; without a source it is empty.
    void overlayQuads(std::vector<OverlayQuad>& out) const;
    using OverlaySource = std::function<void(std::vector<OverlayQuad>&)>;
    void setOverlaySource(OverlaySource source) { overlaySource_ = std::move(source); }

    // The live particles of every enabled particle system, systems in creation order. Like
    // the overlay they are gathered only when asked for; they belong to no one camera.
    void particles(std::vector<ParticleSprite>& out) const;

    // --- Drawing ---------------------------------------------------------------------
    // Draws `count` instances of sub-mesh `subMesh` of `mesh`, one per matrix from the
    // front of `matrices`. Throws std::invalid_argument, drawing nothing, when `count` is
    // negative, above kMaxInstancesPerCall or above the number of matrices, or the mesh has
    // no such sub-mesh.
    void drawMeshInstanced(const Mesh& mesh, int subMesh, const Material& material,
                           std::span<const glm::mat4> matrices, int count);

    // A line from `from` to `to` in world space, kept for `duration` seconds of scaled time;
    // a duration of zero or less keeps it for the frame it is drawn in.
    void debugLine(const glm::vec3& from, const glm::vec3& to, const glm::vec4& colour,
                   float duration);

    // Immediate mode, for the after-render callbacks: vertices go through the current
    // drawing matrix to world space. Each camera's after-render callbacks start with the
    // identity matrix, an empty stack and no primitive begun. Misuse (popping an empty
    // stack, beginning twice, a vertex or end outside begin) throws std::logic_error.
    void setPass(const Material& material, int pass);
    void pushMatrix();
    void popMatrix();
    void multMatrix(const glm::mat4& matrix);
    void loadIdentity();
    const glm::mat4& currentMatrix() const { return matrix_; }
    void begin(PrimitiveMode mode);
    void color(const glm::vec4& colour) { colour_ = colour; }
    void vertex(const glm::vec3& position);
    void vertex3(float x, float y, float z) { vertex({x, y, z}); }
    // Ends the primitive; an unpaired last vertex of a line is dropped.
    void end();

    // --- The frame loop --------------------------------------------------------------
    // Cameras and renderers enlist while enabled.
    void addCamera(Camera& camera);
    void removeCamera(Camera& camera);
    void addRenderer(Renderer& renderer);
    void removeRenderer(Renderer& renderer);
    void addParticleSystem(ParticleSystem& system);
    void removeParticleSystem(ParticleSystem& system);

    // The start of a frame at scaled time `time`: clears this frame's lists and drops the
    // debug lines whose time is up.
    void beginFrame(double time);
    // Frame step 11: each enabled camera renders, then `afterRender` runs (the behaviours'
    // after-render callbacks) with the immediate-mode state reset. Cameras with a target
    // texture render first, then those on the screen; within each, by depth, equal depths
    // in creation order. A camera disabled by an earlier one's callbacks does not render.
    template <class AfterRender>
    void renderCameras(AfterRender&& afterRender) {
        orderCameras();
        for (Camera* camera : cameraOrder_) {
            if (!isRendering(*camera)) continue;
            renderCamera(*camera);
            afterRender();
        }
        currentCamera_ = nullptr;
        camerasRendered.invoke();
    }
    // Raised once every camera and its after-render callbacks are done: the moment to
    // describe the frame for a render backend (describeFrame), while every object the
    // lists name still exists.
    Signal<> camerasRendered;

private:
    void orderCameras();
    static bool isRendering(const Camera& camera);
    void renderCamera(Camera& camera);
    void resetImmediate();

    PhaseList cameras_;
    PhaseList renderers_;
    mutable PhaseList particleSystems_;  // walked, not changed, when particles are read
    std::vector<Camera*> cameraOrder_;   // this frame's, kept for its room

    std::vector<CameraRender> renders_;
    std::size_t renderCount_ = 0;  // renders_ in use this frame; the rest keep their room
    std::vector<InstancedDraw> instanced_;
    std::vector<glm::mat4> matrices_;
    std::vector<LineSegment> lines_;
    std::vector<DebugLine> debugLines_;
    double now_ = 0.0;
    OverlaySource overlaySource_;

    const Camera* currentCamera_ = nullptr;
    const Material* passMaterial_ = nullptr;
    int pass_ = 0;
    glm::mat4 matrix_{1.0f};
    std::vector<glm::mat4> matrixStack_;
    bool begun_ = false;
    bool halfLine_ = false;
    glm::vec3 lineStart_{0.0f};
    glm::vec4 lineStartColour_{1.0f};
    glm::vec4 colour_{1.0f};
};

}  // namespace arl
