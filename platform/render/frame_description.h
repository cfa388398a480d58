#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/render/draw_list.h"
#include "platform/render/mesh.h"
#include "platform/render/picture.h"
#include "platform/render/surface_shader.h"

namespace arl {

class RenderTexture;
class Texture;

// What a draw samples for one texture parameter of its shader.
struct TextureBinding {
    enum class Source : std::uint8_t {
        White,   // no texture
        Texels,  // `texture`'s pixels as of `version` (its apply count)
        Target,  // what the cameras drew into render target `target` so far this picture
        Black,   // the render texture the camera is drawing into, which it sees black
    };
    Source source = Source::White;
    const Texture* texture = nullptr;
    int version = 0;
    int target = -1;

    bool operator==(const TextureBinding&) const = default;
};

// One mesh drawn with one shader: `instanceCount` instances of the mesh's indices
// `indices`, one for each matrix from `firstMatrix` in FrameDescription::matrices. The
// mesh is named with its version, so a backend uploads it again only when it changed.
struct SurfaceDraw {
    const Mesh* mesh = nullptr;
    std::uint64_t meshVersion = 0;
    SubMesh indices;
    std::size_t firstMatrix = 0;
    int instanceCount = 0;
    std::size_t shader = 0;  // the row in surfaceShaders()
    // Each parameter's value, in the row's order (unused for textures); then the textures,
    // in the order the row names them.
    std::array<glm::vec4, kMaxSurfaceParameters> values{};
    std::array<TextureBinding, kMaxSurfaceTextures> textures{};

    bool operator==(const SurfaceDraw&) const = default;
};

// A vertex of the lines and particles, in world space and its colour.
struct ColouredVertex {
    glm::vec3 position{0.0f};
    glm::vec4 colour{1.0f};

    bool operator==(const ColouredVertex&) const = default;
};

// A run of records in one of the description's lists.
struct RecordRange {
    std::size_t first = 0;
    std::size_t count = 0;

    bool operator==(const RecordRange&) const = default;
};

// One camera as it draws: into render target `target` (-1: the screen), in its pixel
// rectangle, after clearing depth there: its background picture if it has one, its
// surfaces (the renderers' then the frame's instanced draws), its particles (triangles)
// and its lines.
struct CameraDescription {
    int target = -1;
    glm::ivec4 pixelRect{0};  // x, y, width, height in whole pixels; never empty
    glm::mat4 viewProjection{1.0f};
    // Its background picture over the rectangle, in pixels of what it draws into, cut to
    // keep the picture's proportions; none without a picture.
    std::optional<OverlayQuad> background;
    RecordRange draws;             // in FrameDescription::draws
    RecordRange particleVertices;  // in FrameDescription::vertices
    RecordRange lineVertices;      // in FrameDescription::vertices

    bool operator==(const CameraDescription&) const = default;
};

// A render texture the frame draws into or shows, of its size in pixels.
struct RenderTargetDescription {
    const RenderTexture* texture = nullptr;
    int width = 0;
    int height = 0;

    bool operator==(const RenderTargetDescription&) const = default;
};

// What a frame draws, resolved from its draw lists once its cameras have rendered: plain
// records a render backend reads, and nothing else. It names the meshes, textures and
// pictures it draws (with their versions), whose contents a backend reads to upload them
// while the frame's objects exist; it can be built and compared without any backend.
struct FrameDescription {
    int width = 0;  // the screen, in pixels
    int height = 0;
    std::vector<RenderTargetDescription> targets;
    std::vector<CameraDescription> cameras;  // in the order they rendered
    std::vector<SurfaceDraw> draws;
    std::vector<glm::mat4> matrices;
    std::vector<ColouredVertex> vertices;
    std::vector<OverlayQuad> overlay;  // over every camera's picture, back to front

    bool operator==(const FrameDescription&) const = default;
};

// Resolves what `draws` recorded this frame for a screen of `width` x `height` pixels into
// `out`, which keeps its room from frame to frame. Call it while the objects the lists
// name exist: from camerasRendered, or after the frame.
void describeFrame(const DrawList& draws, int width, int height, FrameDescription& out);

}  // namespace arl
