#pragma once

#include <optional>

namespace arl::gl {

// The fixed-function state a draw needs. Blending, when on, blends by alpha over what is
// there, in the order drawn, while the picture itself stays opaque, so a translucent
// surface never shows through it.
struct RenderState {
    bool depthTest = false;
    bool depthWrite = true;
    bool cullBackFaces = false;
    bool blend = false;
    // Meshes wind counter-clockwise seen from the front in the engine's axes; camera space
    // mirrors z, so on the screen their fronts wind clockwise.
    bool frontClockwise = true;

    bool operator==(const RenderState&) const = default;
};

// Sets the context's state to a RenderState, changing only what differs from what it
// last set. It assumes nothing else changes that state in its context.
class RenderStateSetter {
public:
    void apply(const RenderState& wanted);

private:
    std::optional<RenderState> current_;  // none until the first apply
};

}  // namespace arl::gl
