/*
 * Resolves the draw list of a frame into flat arrays of cameras, surface draws, matrices, vertices
 * and targets that refer to one another by index. The output is emptied first, then the instanced
 * matrices are copied and the particles gathered once, and the recorded cameras are walked in
 * order. Each camera with a visible rectangle appends its own draws and vertices to the shared
 * arrays and keeps the first index and count of each run. The overlay is added last. The cameras,
 * meshes and materials named by the draw list must still exist, as they are read through its
 * pointers.
 */
#include "platform/render/frame_description.h"

#include <algorithm>
#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture.h"

namespace arl {

namespace {

// A quad over the pixel rectangle `rect` (x, y, width, height) showing `picture` cut to
// keep its proportions: its middle, as wide or as tall as the rectangle's shape allows.
OverlayQuad coverQuad(std::shared_ptr<const Picture> picture, const glm::vec4& rect) {
    // The picture and the rectangle must both have a size above zero; describeCamera checks this
    // before it calls.
    const float pictureAspect =
        static_cast<float>(picture->width) / static_cast<float>(picture->height);
    const float rectAspect = rect.z / rect.w;
    glm::vec2 half(0.5f);
    // Only the side with too much picture is cut. A 2:1 picture over a square rectangle gets
    // half.x = 0.5 * 1 / 2 = 0.25, so u runs from 0.25 to 0.75 and v from 0 to 1.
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

// Builds one frame's description; the camera being described sets `drawingInto`.
class Describer {
public:
    Describer(const DrawList& draws, FrameDescription& out) : draws_(draws), out_(out) {}

    void describe() {
        // The instanced draws' matrices come first; each camera draws them all.
        const auto instanced = draws_.instanceMatrices();
        // An instanced draw's firstMatrix counts from the front of the draw list's matrices.
        // Copied to the front here, they keep those indices without an offset, and the renderers'
        // matrices are appended behind them.
        out_.matrices.assign(instanced.begin(), instanced.end());
        // World-space particles are the same for all cameras, so one gathering serves; only the
        // squares built from them differ by view.
        draws_.particles(particles_);
        for (const CameraRender& render : draws_.cameraRenders()) describeCamera(render);
        draws_.overlayQuads(out_.overlay);
    }

private:
    // Gives the texture's index in the targets, adding it on first use, or -1 for the screen.
    // Binding a render texture to a surface also adds it, even when no camera drew into it.
    int targetOf(const RenderTexture* texture) {
        if (!texture) return -1;
        const auto found = std::find_if(
            out_.targets.begin(), out_.targets.end(),
            [texture](const RenderTargetDescription& t) { return t.texture == texture; });
        if (found != out_.targets.end()) return static_cast<int>(found - out_.targets.begin());
        out_.targets.push_back({texture, texture->width(), texture->height()});
        return static_cast<int>(out_.targets.size()) - 1;
    }

    // A render texture shows what was drawn into it in this picture, except to the camera
    // drawing into it, which sees it black.
    TextureBinding binding(const Texture* texture) {
        using Source = TextureBinding::Source;
        if (!texture) return {};
        if (!texture->isRenderTarget()) return {Source::Texels, texture, texture->applyCount()};
        // The cast relies on isRenderTarget being true only for a RenderTexture.
        const auto* rendered = static_cast<const RenderTexture*>(texture);
        // The index is tested first, as -1 (the screen) has no entry to compare with.
        if (drawingInto_ >= 0 &&
            out_.targets[static_cast<std::size_t>(drawingInto_)].texture == rendered)
            return {Source::Black};
        return {Source::Target, nullptr, 0, targetOf(rendered)};
    }

    // Without a material, or without "_Color", a surface is white.
    void resolveParameters(const Material* m, SurfaceDraw& draw) {
        const SurfaceShader& row = surfaceShaders()[draw.shader];
        // Values sit at their parameter's place in the row, but textures are packed in the order
        // met: with textures at places 1 and 3, the second goes to textures[1], and values[3] is
        // not written.
        std::size_t texture = 0;
        for (std::size_t i = 0; i < surfaceParameterCount(row); ++i) {
            const ShaderParameter& p = surfaceParameter(row, i);
            glm::vec4& value = draw.values[i];
            switch (p.kind) {
                case ParameterKind::Float:
                    value = glm::vec4(m ? m->getFloat(p.property) : 0.0f, 0, 0, 0);
                    break;
                case ParameterKind::Vector:
                    value = m ? m->getVector(p.property) : glm::vec4(0.0f);
                    break;
                case ParameterKind::Colour:
                    value =
                        m && m->hasVector(p.property) ? m->getColor(p.property) : glm::vec4(1.0f);
                    break;
                case ParameterKind::TextureScaleOffset: {
                    const glm::vec2 scale = m ? m->getTextureScale(p.property) : glm::vec2(1.0f);
                    const glm::vec2 offset = m ? m->getTextureOffset(p.property) : glm::vec2(0.0f);
                    value = glm::vec4(scale, offset);
                    break;
                }
                case ParameterKind::KeywordRgb:
                    // With the keyword off the colour is zero whatever the material holds, and w
                    // is 0 either way.
                    value = m && m->isKeywordEnabled(p.keyword)
                                ? glm::vec4(glm::vec3(m->getColor(p.property)), 0.0f)
                                : glm::vec4(0.0f);
                    break;
                case ParameterKind::Texture:
                    draw.textures[texture++] = binding(m ? m->getTexture(p.property) : nullptr);
                    break;
            }
        }
    }

    void addDraw(const Mesh& mesh, const Material* material, const SubMesh& indices,
                 std::size_t firstMatrix, int count) {
        // Leaving before anything is appended keeps empty draws out of the camera's run.
        if (indices.indexCount == 0) return;
        // The reference stays valid while the draw is filled in: resolving its parameters may add
        // a target, but not another draw.
        SurfaceDraw& draw = out_.draws.emplace_back();
        draw.mesh = &mesh;
        draw.meshVersion = mesh.version();
        draw.indices = indices;
        draw.firstMatrix = firstMatrix;
        draw.instanceCount = count;
        draw.shader = surfaceShaderOf(material);
        resolveParameters(material, draw);
    }

    void describeCamera(const CameraRender& render) {
        // Looked up before the size test, so the texture is listed as a target even when the
        // camera is then left out.
        const int target = targetOf(render.target);
        const glm::vec4 rect = render.camera->pixelRect();
        const glm::ivec4 pixels(std::lround(rect.x), std::lround(rect.y), std::lround(rect.z),
                                std::lround(rect.w));
        // Tested after rounding: a rectangle 0.4 pixels wide becomes 0 and the camera is left out,
        // which also keeps coverQuad from dividing by zero.
        if (pixels.z <= 0 || pixels.w <= 0) return;
        // Must be set before any draw is added, as binding compares against it to show this
        // camera's own target as black.
        drawingInto_ = target;
        CameraDescription& camera = out_.cameras.emplace_back();
        camera.target = target;
        camera.pixelRect = pixels;
        const glm::mat4 worldToCamera = render.camera->worldToCameraMatrix();
        camera.viewProjection = render.camera->projectionMatrix() * worldToCamera;
        if (const auto& picture = render.camera->background();
            picture && picture->width > 0 && picture->height > 0)
            camera.background = coverQuad(picture, glm::vec4(pixels));

        // The start is noted before the draws and the count measured after them, since empty
        // meshes and lost sub-meshes add nothing.
        camera.draws.first = out_.draws.size();
        for (const RendererDraw& d : render.draws) {
            out_.matrices.push_back(d.localToWorld);
            // A renderer's mesh is drawn through all its indices at once with the one material,
            // not sub-mesh by sub-mesh.
            const SubMesh whole{0, static_cast<std::uint32_t>(d.mesh->indices().size())};
            addDraw(*d.mesh, d.material, whole, out_.matrices.size() - 1, 1);
        }
        for (const InstancedDraw& d : draws_.instancedDraws()) {
            // The mesh may have been given fewer sub-meshes since the call.
            if (d.subMesh >= d.mesh->subMeshCount()) continue;
            addDraw(*d.mesh, d.material, d.mesh->subMeshes()[static_cast<std::size_t>(d.subMesh)],
                    d.firstMatrix, d.count);
        }
        camera.draws.count = out_.draws.size() - camera.draws.first;
        camera.particleVertices = particleVertices(worldToCamera);
        camera.lineVertices = lineVertices(render.camera);
    }

    // Squares facing the camera: two triangles each.
    RecordRange particleVertices(const glm::mat4& worldToCamera) {
        // The run's length is known beforehand, six vertices a particle: 10 particles make 60. It
        // starts at an index, not a pointer, because the array may move as it grows.
        const RecordRange run{out_.vertices.size(), particles_.size() * 6};
        // The camera's right and up axes in the world: the first two rows of its view.
        const glm::vec3 right(worldToCamera[0][0], worldToCamera[1][0], worldToCamera[2][0]);
        // glm matrices are indexed by column first, so a fixed second index walks along a row.
        const glm::vec3 up(worldToCamera[0][1], worldToCamera[1][1], worldToCamera[2][1]);
        for (const ParticleSprite& p : particles_) {
            // Half the size goes to each side of the centre, so a particle of size 2 reaches 1
            // unit left, right, up and down.
            const glm::vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
            const glm::vec3 corners[] = {p.position - r - u, p.position - r + u, p.position + r + u,
                                         p.position + r - u};
            // Both triangles share the diagonal from bottom-left (0) to top-right (2).
            for (std::size_t corner : {0, 1, 2, 0, 2, 3})
                out_.vertices.push_back({corners[corner], p.colour});
        }
        return run;
    }

    // Immediate lines belong to the camera that had just rendered; debug lines show in
    // every camera.
    RecordRange lineVertices(const Camera* camera) {
        RecordRange run{out_.vertices.size(), 0};
        // A segment with no camera recorded goes to all cameras.
        for (const LineSegment& l : draws_.lines())
            if (!l.camera || l.camera == camera)
                out_.vertices.insert(out_.vertices.end(), {{l.from, l.colour}, {l.to, l.toColour}});
        for (const DebugLine& l : draws_.debugLines())
            out_.vertices.insert(out_.vertices.end(), {{l.from, l.colour}, {l.to, l.colour}});
        // Counted at the end, because segments of other cameras were passed over.
        run.count = out_.vertices.size() - run.first;
        return run;
    }

    const DrawList& draws_;
    FrameDescription& out_;
    std::vector<ParticleSprite> particles_;
    // Index into the targets, with -1 for the screen, as targetOf returns it.
    int drawingInto_ = -1;
};

}  // namespace

// The describer only appends, so `out` must be emptied here before it can be used again for
// another frame. Width and height are stored as given; the cameras' rectangles come from the
// cameras themselves.
void describeFrame(const DrawList& draws, int width, int height, FrameDescription& out) {
    out.width = width;
    out.height = height;
    out.targets.clear();
    out.cameras.clear();
    out.draws.clear();
    out.matrices.clear();
    out.vertices.clear();
    out.overlay.clear();
    Describer(draws, out).describe();
}

}  // namespace arl
