#pragma once

#include <memory>
#include <string>

namespace arl::gl {

// An OpenGL 3.3 core context current on the thread that made it. Only the context lives
// here: what draws with it (GlFrameRenderer) renders into framebuffers of its own, as it
// does into a window's.
class GlContext {
public:
    // A context on the EGL surfaceless platform, with no window and no GPU needed; null,
    // with `error` saying why and what to install, when the driver cannot give one.
    static std::unique_ptr<GlContext> createHeadless(std::string& error);

    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

private:
    GlContext(void* display, void* context) : display_(display), context_(context) {}

    void* display_;
    void* context_;
};

}  // namespace arl::gl
