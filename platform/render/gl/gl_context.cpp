#include "platform/render/gl/gl_context.h"

#include <epoxy/egl.h>
#include <fmt/format.h>

namespace arl::gl {

namespace {

constexpr const char* kInstallHint = "install libegl1 and libgl1-mesa-dri";

std::string failure(std::string_view what) {
    const EGLint code = eglGetError();
    const std::string detail =
        code == EGL_SUCCESS ? "" : fmt::format(" (EGL error 0x{:04x})", code);
    return fmt::format("no OpenGL 3.3 driver: {}{}; {}", what, detail, kInstallHint);
}

// The surfaceless display, initialised, or EGL_NO_DISPLAY.
EGLDisplay openSurfaceless(std::string& error) {
    // Without a loadable libEGL, epoxy has nothing to call.
    if (!epoxy_has_egl()) {
        error = fmt::format("no OpenGL 3.3 driver: libEGL cannot be loaded; {}", kInstallHint);
        return EGL_NO_DISPLAY;
    }
    // Asked for through the extension: epoxy would stop the program on a call the
    // driver does not have, so the extensions are looked at first.
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_platform_base") ||
        !epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        error = failure("the EGL surfaceless platform is missing");
        return EGL_NO_DISPLAY;
    }
    EGLDisplay display =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        error = failure("the EGL surfaceless platform gives no display");
        return EGL_NO_DISPLAY;
    }
    if (!eglInitialize(display, nullptr, nullptr)) {
        error = failure("EGL cannot be initialised");
        return EGL_NO_DISPLAY;
    }
    return display;
}

EGLContext makeCoreContext(EGLDisplay display, std::string& error) {
    // Asked for with pbuffers: the surfaceless platform has no window configurations, which
    // eglChooseConfig otherwise asks for.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    if (!eglBindAPI(EGL_OPENGL_API) ||
        !eglChooseConfig(display, configAttributes, &config, 1, &configs) || configs == 0) {
        error = failure("no desktop OpenGL configuration");
        return EGL_NO_CONTEXT;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                        3,
                                        EGL_CONTEXT_MINOR_VERSION,
                                        3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                        EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        error = failure("no OpenGL 3.3 core context");
        return EGL_NO_CONTEXT;
    }
    // Surfaceless: the renderer draws into framebuffers of its own.
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        error = failure("the context cannot be made current without a surface");
        eglDestroyContext(display, context);
        return EGL_NO_CONTEXT;
    }
    return context;
}

}  // namespace

std::unique_ptr<GlContext> GlContext::createHeadless(std::string& error) {
    EGLDisplay display = openSurfaceless(error);
    if (display == EGL_NO_DISPLAY) return nullptr;
    EGLContext context = makeCoreContext(display, error);
    if (context == EGL_NO_CONTEXT) return nullptr;
    return std::unique_ptr<GlContext>(new GlContext(display, context));
}

GlContext::~GlContext() {
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    // The display is left initialised: EGL gives every caller in the process the same
    // one, so terminating it would pull it from under any other context, and unloading
    // the driver with it loses what the driver keeps for the process.
}

}  // namespace arl::gl
