/*
 * Opens an SDL window with an OpenGL context, turns its window events into happenings for the
 * caller, and draws frames into it. open() builds everything in dependency order and hands back a
 * window only when the renderer exists too; the destructor takes the parts down again and also
 * serves a window that was only partly built. hidden_ and expected_ hold the last known state, so
 * that windowEvent() reports changes and not repeats.
 */
#include "platform/window/game_window.h"

#include <cstdlib>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/render/frame_description.h"
#include "platform/render/gl/gl_frame_renderer.h"
#include "platform/render/gl/screen_capture.h"
#include "platform/window/sdl_library.h"

namespace arl::window {

namespace {

// Where the picture does not fill the window.
constexpr glm::vec4 kBorder{0.0f, 0.0f, 0.0f, 1.0f};

// A variable that is set but empty counts as no display.
bool hasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::open(const WindowRequest& request, std::string& error) {
    if (!hasDisplay()) {
        error =
            "no display to open a window on: DISPLAY is not set (to try it without one, "
            "run it under xvfb-run)";
        return nullptr;
    }
    const SdlLibrary* sdl = SdlLibrary::load(error);
    if (!sdl) return nullptr;
    // The window's context comes from EGL, as the snapshots' does, so that both go through
    // one GL library; full screen stays when the focus goes elsewhere.
    sdl->SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    sdl->SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (sdl->SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_SENSOR) != 0) {
        error = fmt::format("no window can open: {}", sdl->SDL_GetError());
        return nullptr;
    }
    // From here on an early return destroys w, whose destructor releases what has been made so far
    // and shuts SDL down. That is why sdl_ is set straight away.
    std::unique_ptr<GameWindow> w(new GameWindow());
    w->sdl_ = sdl;
    sdl->SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    sdl->SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    sdl->SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    sdl->SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    sdl->SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);  // frames are drawn straight into it
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (request.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ =
        sdl->SDL_CreateWindow(request.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              request.size.x, request.size.y, flags);
    if (!w->window_) {
        error = fmt::format("the window cannot open: {}", sdl->SDL_GetError());
        return nullptr;
    }
    // Remembered so that a resize event which merely confirms the requested size is not reported.
    w->expected_ = request.size;
    auto* window = static_cast<SDL_Window*>(w->window_);
    w->context_ = sdl->SDL_GL_CreateContext(window);
    if (!w->context_) {
        error = fmt::format("no OpenGL 3.3 core context for the window: {}", sdl->SDL_GetError());
        return nullptr;
    }
    sdl->SDL_GL_MakeCurrent(window, w->context_);
    // Frames are paced by the app's clock, not by the display.
    sdl->SDL_GL_SetSwapInterval(0);
    try {
        // The renderer needs the context made current above; a failure in its constructor becomes
        // an error text like the other failures.
        w->renderer_ = std::make_unique<gl::GlFrameRenderer>();
    } catch (const std::runtime_error& e) {
        error = e.what();
        return nullptr;
    }
    w->openSensor();
    return w;
}

// Takes the parts down in reverse dependency order: renderer, context, window, then SDL itself.
// Each part is checked because open() may have stopped before making it.
GameWindow::~GameWindow() {
    if (!sdl_) return;
    if (context_ && window_) sdl_->SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), context_);
    renderer_.reset();  // its GL objects go while their context is current
    if (sensor_) sdl_->SDL_SensorClose(static_cast<SDL_Sensor*>(sensor_));
    if (context_) sdl_->SDL_GL_DeleteContext(context_);
    if (window_) sdl_->SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    sdl_->SDL_Quit();
}

// Takes the first accelerometer found. Having none is no error, and the window opens without it.
void GameWindow::openSensor() {
    for (int i = 0; i < sdl_->SDL_NumSensors(); ++i)
        if (sdl_->SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            sensor_ = sdl_->SDL_SensorOpen(i);
            return;
        }
}

// Asks about the first display only, and gives nothing when SDL cannot tell its mode.
std::optional<glm::ivec2> GameWindow::desktopSize() const {
    SDL_DisplayMode mode;
    if (sdl_->SDL_GetDesktopDisplayMode(0, &mode) != 0) return std::nullopt;
    return glm::ivec2(mode.w, mode.h);
}

glm::ivec2 GameWindow::size() const {
    int w = 0, h = 0;
    sdl_->SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &w, &h);
    return {w, h};
}

// Does nothing in full screen; the desktop kind of full screen includes the tested flag bit.
// Setting expected_ before the call keeps the event it causes from coming back as a resize: after
// resize to 800x600, an event with 800x600 is silent, while a later one with 900x600 is reported.
void GameWindow::resize(glm::ivec2 size) {
    auto* window = static_cast<SDL_Window*>(window_);
    if ((sdl_->SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0) return;
    expected_ = size;
    sdl_->SDL_SetWindowSize(window, size.x, size.y);
}

bool GameWindow::sdlPoll(SDL_Event& e) const { return sdl_->SDL_PollEvent(&e) != 0; }

bool GameWindow::hiddenNow() const {
    const Uint32 flags = sdl_->SDL_GetWindowFlags(static_cast<SDL_Window*>(window_));
    return (flags & SDL_WINDOW_MINIMIZED) != 0 || (flags & SDL_WINDOW_HIDDEN) != 0;
}

// Returns true for quit and every window event, even those it ignores, and false for events of
// other kinds. Fields of h are written only when something happened, so the caller's other values
// stay.
bool GameWindow::windowEvent(const SDL_Event& e, WindowHappenings& h) {
    if (e.type == SDL_QUIT) {
        h.closed = true;
        return true;
    }
    if (e.type != SDL_WINDOWEVENT) return false;
    bool hidden = hidden_;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: h.closed = true; break;
        // Losing the focus counts as hidden even if the window can still be seen.
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED: hidden = true; break;
        // Focus alone does not prove the window is showing, so its current flags decide.
        case SDL_WINDOWEVENT_FOCUS_GAINED: hidden = hiddenNow(); break;
        case SDL_WINDOWEVENT_RESTORED: hidden = false; break;
        case SDL_WINDOWEVENT_RESIZED: {
            const glm::ivec2 now{e.window.data1, e.window.data2};
            if (now != expected_) h.resized = now;
            expected_ = now;
            break;
        }
        default: break;
    }
    if (hidden != hidden_) {
        hidden_ = hidden;
        h.hidden = hidden;
    }
    return true;
}

void GameWindow::show(const FrameDescription& frame) {
    auto* window = static_cast<SDL_Window*>(window_);
    // A snapshot may have made its own context current since the last frame.
    sdl_->SDL_GL_MakeCurrent(window, context_);
    // The drawable size is in pixels and can differ from the window size on high-density displays,
    // so the fit is worked out from it.
    int w = 0, h = 0;
    sdl_->SDL_GL_GetDrawableSize(window, &w, &h);
    // The offsets are cut to whole pixels and the sizes rounded: an offset of 100.5 becomes 100, a
    // width of 639.6 becomes 640.
    const ScreenFit f = ScreenFit::of({w, h}, {frame.width, frame.height});
    // The fit counts from the top; the surface from the bottom.
    const glm::ivec4 into(static_cast<int>(f.shown.x), static_cast<int>(f.shown.y),
                          static_cast<int>(f.shown.z + 0.5f), static_cast<int>(f.shown.w + 0.5f));
    renderer_->drawOnSurface(frame, gl::ScreenCapture::kBackground, {0, into, kBorder});
    sdl_->SDL_GL_SwapWindow(window);
}

}  // namespace arl::window
