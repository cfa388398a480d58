#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/engine_object.h"
#include "platform/render/picture.h"

namespace arl {

// A texture made in code, in the engine's default format: RGBA with 8 bits a channel, so
// a colour reads back rounded to the nearest 1/255 and clamped to [0, 1]. Pixel (0, 0)
// is the bottom-left one. Code sets and reads the texture's own copy of its pixels;
// apply() uploads that copy to what renderers sample, and a render backend re-uploads
// when the apply count has grown. The copy is made by the first pixel set, so a texture
// nobody writes (a render texture, say) holds no memory for it.
class Texture : public EngineObject {
public:
    static constexpr std::string_view kTypeName = "Texture";
    // The largest side a texture may have.
    static constexpr int kMaxSize = kMaxPictureSide;

    // Every pixel starts transparent black. Throws std::invalid_argument for a side that
    // is not from 1 to kMaxSize.
    Texture(int width, int height, std::string name = {});

    // Whether cameras draw its picture (a render texture) rather than code setting it.
    virtual bool isRenderTarget() const { return false; }

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Outside the texture a write does nothing and a read gives the nearest edge pixel,
    // as a clamped texture is sampled.
    void setPixel(int x, int y, const glm::vec4& rgba);
    glm::vec4 getPixel(int x, int y) const;

    // The pixels as bytes, RGBA from the bottom row up; empty while no pixel has been set,
    // which means every pixel is transparent black.
    std::span<const std::uint8_t> bytes() const { return rgba_; }

    void apply();
    int applyCount() const { return applyCount_; }
    // Whether a pixel was set since the last apply (or since the texture was made).
    bool hasUnappliedChanges() const { return unapplied_; }

private:
    std::size_t offset(int x, int y) const;

    std::string name_;
    int width_;
    int height_;
    std::vector<std::uint8_t> rgba_;  // rows from the bottom, 4 bytes a pixel; or empty
    int applyCount_ = 0;
    bool unapplied_ = false;
};

}  // namespace arl
