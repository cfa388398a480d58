/*
 * Renders frames to pictures off screen, making its context and renderer on first use. capture and
 * uploads both depend on renderer_, which ready sets once the context exists.
 */
#include "platform/render/gl/screen_capture.h"

#include <stdexcept>

#include "platform/render/gl/gl_context.h"
#include "platform/render/gl/gl_frame_renderer.h"

namespace arl::gl {

// Defined here because the header only forward-declares the types its unique_ptr members must be
// able to delete.
ScreenCapture::ScreenCapture() = default;

ScreenCapture::~ScreenCapture() {
    // The renderer's GL objects go while their context is still current.
    renderer_.reset();
    context_.reset();
}

bool ScreenCapture::ready(std::string& error) {
    if (renderer_) return true;
    if (!failure_) {
        std::string why;
        context_ = GlContext::createHeadless(why);
        if (context_) {
            try {
                renderer_ = std::make_unique<GlFrameRenderer>();
                return true;
            } catch (const std::runtime_error& e) {
                why = e.what();
            }
        }
        // Reached when either the context or the renderer fails; the stored reason stops later
        // calls from trying again.
        failure_ = why;
    }
    error = *failure_;
    return false;
}

std::optional<Picture> ScreenCapture::capture(const FrameDescription& frame, std::string& error) {
    if (!ready(error)) return std::nullopt;
    try {
        return renderer_->render(frame, kBackground);
    } catch (const std::runtime_error& e) {
        // A failed render is not stored in failure_, so the next capture tries afresh.
        error = e.what();
        return std::nullopt;
    }
}

UploadCounts ScreenCapture::uploads() const {
    return renderer_ ? renderer_->uploads() : UploadCounts{};
}

}  // namespace arl::gl
