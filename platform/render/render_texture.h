#pragma once

#include <string>
#include <string_view>

#include "platform/render/texture.h"

namespace arl {

// A texture that cameras draw into (Camera::targetTexture) and materials show like any
// other ("_BaseMap"). Headless it holds no picture: a render backend draws into a target
// of its own of this size, and a material showing it samples what was drawn there in
// the same picture. It keeps no pixels of its own; any code sets are never drawn.
class RenderTexture : public Texture {
public:
    static constexpr std::string_view kTypeName = "RenderTexture";
    // The largest side a render texture may have: a camera draws all of it each picture.
    static constexpr int kMaxSize = 2048;

    // Throws std::invalid_argument for a side that is not from 1 to kMaxSize.
    RenderTexture(int width, int height, const std::string& name = {});

    bool isRenderTarget() const override { return true; }
};

}  // namespace arl
