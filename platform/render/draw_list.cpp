/*
 * Records what is drawn in a frame as lists that can be read back. beginFrame empties the lists of
 * the frame before, and each renderCamera then adds one record of the registered renderers' meshes
 * and becomes the camera that immediate lines are credited to. Immediate drawing is a small state
 * machine: setPass and the matrix calls set the state that vertex stamps on its lines between
 * begin and end. Registered cameras, renderers and particle systems carry over from frame to
 * frame, as do debug lines until they expire.
 */
#include "platform/render/draw_list.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"

namespace arl {

// Cleared before the source is looked at, so without a source the caller gets an empty list and
// not its old contents.
void DrawList::overlayQuads(std::vector<OverlayQuad>& out) const {
    out.clear();
    if (overlaySource_) overlaySource_(out);
}

void DrawList::particles(std::vector<ParticleSprite>& out) const {
    out.clear();
    particleSystems_.forEach(
        [&out](Behaviour& b) { static_cast<const ParticleSystem&>(b).sprites(out); });
}

const glm::mat4& DrawList::instanceMatrix(std::size_t call, std::size_t index) const {
    if (call >= instanced_.size())
        throw std::out_of_range(fmt::format(
            "no instanced draw call {} in this frame (there are {})", call, instanced_.size()));
    const InstancedDraw& draw = instanced_[call];
    if (index >= static_cast<std::size_t>(draw.count))
        throw std::out_of_range(fmt::format("instanced draw call {} has no instance {} (it has {})",
                                            call, index, draw.count));
    // The matrices of all calls lie end to end. After calls of 3 and 2 instances the second starts
    // at 3, so its instance 1 is matrices_[4]. The reference points into that list, so don't hold
    // it across a further drawMeshInstanced or beginFrame.
    return matrices_[draw.firstMatrix + index];
}

void DrawList::drawMeshInstanced(const Mesh& mesh, int subMesh, const Material& material,
                                 std::span<const glm::mat4> matrices, int count) {
    // Must come before the comparison with the matrices: cast to an unsigned size, a negative
    // count would turn into a huge one.
    if (count < 0)
        throw std::invalid_argument(
            fmt::format("drawMeshInstanced: the instance count {} is negative", count));
    if (count > kMaxInstancesPerCall)
        throw std::invalid_argument(
            fmt::format("drawMeshInstanced: {} instances in one call; a call draws at most {}",
                        count, kMaxInstancesPerCall));
    if (static_cast<std::size_t>(count) > matrices.size())
        throw std::invalid_argument(fmt::format(
            "drawMeshInstanced: {} instances but only {} matrices", count, matrices.size()));
    if (subMesh < 0 || subMesh >= mesh.subMeshCount())
        throw std::invalid_argument(
            fmt::format("drawMeshInstanced: mesh \"{}\" has no sub-mesh {} (it has {})",
                        mesh.name(), subMesh, mesh.subMeshCount()));
    // An empty call is still checked for a bad sub-mesh, but records nothing and takes up no call
    // index.
    if (count == 0) return;
    // The start index is matrices_.size() before the append below, so the order of these two lines
    // matters. Mesh and material are kept by address and must outlive the record.
    instanced_.push_back({&mesh, subMesh, &material, matrices_.size(), count});
    matrices_.insert(matrices_.end(), matrices.begin(), matrices.begin() + count);
}

void DrawList::debugLine(const glm::vec3& from, const glm::vec3& to, const glm::vec4& colour,
                         float duration) {
    // A negative duration counts as zero. A line drawn at time 2.0 for 0.5 expires at 2.5:
    // beginFrame(2.4) keeps it and beginFrame(2.5) drops it.
    debugLines_.push_back({from, to, colour, now_ + std::max(duration, 0.0f)});
}

void DrawList::setPass(const Material& material, int pass) {
    if (pass < 0 || pass >= material.passCount())
        throw std::invalid_argument(
            fmt::format("setPass: material \"{}\" has no pass {} (it has {})", material.name(),
                        pass, material.passCount()));
    passMaterial_ = &material;
    pass_ = pass;
}

// Saves a copy and leaves the current matrix as it is, so later multiplications build on it until
// popMatrix brings the copy back.
void DrawList::pushMatrix() { matrixStack_.push_back(matrix_); }

void DrawList::popMatrix() {
    if (matrixStack_.empty()) throw std::logic_error("popMatrix: the matrix stack is empty");
    matrix_ = matrixStack_.back();
    matrixStack_.pop_back();
}

// Multiplied on the right, so the newest matrix acts on a vertex first and the earlier ones after
// it.
void DrawList::multMatrix(const glm::mat4& matrix) { matrix_ = matrix_ * matrix; }

void DrawList::loadIdentity() { matrix_ = glm::mat4(1.0f); }

void DrawList::begin(PrimitiveMode /*mode*/) {
    if (begun_) throw std::logic_error("begin: lines are already begun; end them first");
    begun_ = true;
    // Forgets a single vertex left over from the lines before, which would otherwise pair with the
    // first one here.
    halfLine_ = false;
}

void DrawList::vertex(const glm::vec3& position) {
    if (!begun_) throw std::logic_error("vertex: no begin(Lines) before it");
    // Transformed at once, so a matrix change between the two ends of a line affects only the
    // later end.
    const glm::vec3 world = glm::vec3(matrix_ * glm::vec4(position, 1.0f));
    if (!halfLine_) {
        lineStart_ = world;
        lineStartColour_ = colour_;
    } else {
        lines_.push_back(
            {lineStart_, world, lineStartColour_, passMaterial_, pass_, currentCamera_, colour_});
    }
    halfLine_ = !halfLine_;
}

void DrawList::end() {
    if (!begun_) throw std::logic_error("end: nothing was begun");
    begun_ = false;
}

void DrawList::addCamera(Camera& camera) { cameras_.add(&camera, camera.creationOrder()); }

void DrawList::removeCamera(Camera& camera) { cameras_.remove(&camera, camera.creationOrder()); }

void DrawList::addRenderer(Renderer& renderer) {
    renderers_.add(&renderer, renderer.creationOrder());
}

void DrawList::removeRenderer(Renderer& renderer) {
    renderers_.remove(&renderer, renderer.creationOrder());
}

void DrawList::addParticleSystem(ParticleSystem& system) {
    particleSystems_.add(&system, system.creationOrder());
}

void DrawList::removeParticleSystem(ParticleSystem& system) {
    particleSystems_.remove(&system, system.creationOrder());
}

void DrawList::beginFrame(double time) {
    now_ = time;
    // The records themselves stay for reuse by later frames; only the first renderCount_ of them
    // belong to the current frame.
    for (std::size_t i = 0; i < renderCount_; ++i) renders_[i].draws.clear();
    renderCount_ = 0;
    instanced_.clear();
    matrices_.clear();
    lines_.clear();
    std::erase_if(debugLines_, [time](const DebugLine& line) { return line.expiresAt <= time; });
    resetImmediate();
}

void DrawList::orderCameras() {
    cameraOrder_.clear();
    cameras_.forEach([this](Behaviour& b) { cameraOrder_.push_back(static_cast<Camera*>(&b)); });
    // Sorting by creation order last keeps equal depths in order without the buffer a
    // stable sort would allocate every frame.
    std::sort(cameraOrder_.begin(), cameraOrder_.end(), [](const Camera* a, const Camera* b) {
        const bool aOnScreen = a->targetTexture() == nullptr;
        const bool bOnScreen = b->targetTexture() == nullptr;
        // When just one of the two draws to the screen, a goes first exactly if b is that one,
        // which puts texture cameras ahead whatever their depth.
        if (aOnScreen != bOnScreen) return bOnScreen;
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->creationOrder() < b->creationOrder();
    });
}

bool DrawList::isRendering(const Camera& camera) { return camera.isActiveAndEnabled(); }

void DrawList::renderCamera(Camera& camera) {
    // Grows only when this frame has more camera renders than there are records: with 2 records,
    // the third render adds one.
    if (renderCount_ == renders_.size()) renders_.emplace_back();
    CameraRender& render = renders_[renderCount_++];
    render.camera = &camera;
    render.target = camera.targetTexture();
    renderers_.forEach([&render](Behaviour& b) {
        const auto& renderer = static_cast<const Renderer&>(b);
        const auto* filter = renderer.object().getComponent<MeshFilter>();
        const Mesh* mesh = filter ? filter->mesh() : nullptr;
        // A renderer without a mesh filter, or whose filter has no mesh, leaves no draw.
        if (!mesh) return;
        render.draws.push_back({&renderer, mesh, renderer.renderedMaterial(),
                                renderer.transform().localToWorldMatrix()});
    });
    resetImmediate();
    // Set after the reset, which clears the current camera.
    currentCamera_ = render.camera;
}

// Puts the immediate state back to its defaults, so an unfinished begin, an unmatched pushMatrix
// or a pass set under one camera does not carry over to the next camera or frame.
void DrawList::resetImmediate() {
    currentCamera_ = nullptr;
    passMaterial_ = nullptr;
    pass_ = 0;
    matrix_ = glm::mat4(1.0f);
    matrixStack_.clear();
    begun_ = false;
    halfLine_ = false;
    colour_ = glm::vec4(1.0f);
}

}  // namespace arl
