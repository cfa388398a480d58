#pragma once

#include <memory>
#include <optional>
#include <string>

#include <glm/vec4.hpp>

#include "platform/render/gl/gl_upload_cache.h"
#include "platform/render/picture.h"

namespace arl {
struct FrameDescription;
}

namespace arl::gl {

class GlContext;
class GlFrameRenderer;

// Pictures of what a frame's description shows, for snapshots. Nothing is made until the
// first picture is asked for, so a program that takes none pays nothing for it; then a
// headless context and a renderer are made once and kept. When the driver cannot give a
// context, every capture fails with the same message and none tries again.
class ScreenCapture {
public:
    // What the screen shows where no camera draws.
    static constexpr glm::vec4 kBackground{0.0f, 0.0f, 0.0f, 1.0f};

    ScreenCapture();
    ~ScreenCapture();
    ScreenCapture(const ScreenCapture&) = delete;
    ScreenCapture& operator=(const ScreenCapture&) = delete;

    // The picture of `frame`; nullopt with `error` when nothing can draw it.
    std::optional<Picture> capture(const FrameDescription& frame, std::string& error);
    // The uploads the renderer has made (none before the first picture).
    UploadCounts uploads() const;
    // Makes the context and renderer if not yet tried; false with `error` when they
    // cannot be made.
    bool ready(std::string& error);

private:
    std::unique_ptr<GlContext> context_;
    std::unique_ptr<GlFrameRenderer> renderer_;  // needs context_, so goes first
    std::optional<std::string> failure_;         // why no context can be had
};

}  // namespace arl::gl
