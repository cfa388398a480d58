#pragma once

#include <memory>
#include <optional>
#include <string>

#include <SDL.h>
#include <glm/vec2.hpp>

#include "platform/window/screen_fit.h"

namespace arl {
struct FrameDescription;
}

namespace arl::gl {
class GlFrameRenderer;
}

namespace arl::window {

struct SdlLibrary;

// How a window opens.
struct WindowRequest {
    std::string title;
    glm::ivec2 size{540, 960};  // in the window system's pixels
    bool fullscreen = false;    // the whole desktop; size is then what it returns to
};

// What happened to the window itself since it was last asked.
struct WindowHappenings {
    bool closed = false;
    // Last change of the app's use of the screen: lost focus or minimised is true,
    // back and shown is false; none when neither changed.
    std::optional<bool> hidden;
    std::optional<glm::ivec2> resized;  // the new size, when the person resized it
};

// A window on the desktop with an OpenGL 3.3 core context of its own, into which the GL
// renderer draws each frame straight at the window's size, scaled to fit (ScreenFit). SDL is loaded
// when the first window opens; the window's events are handed, one by one, to whoever pumps them.
class GameWindow {
public:
    // The open window; null with `error` saying what is missing (no display, no driver,
    // no SDL library) when it cannot open.
    static std::unique_ptr<GameWindow> open(const WindowRequest& request, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // The desktop's size, where the window system says it.
    std::optional<glm::ivec2> desktopSize() const;

    glm::ivec2 size() const;
    // Makes the window that size (ignored in full screen); what the window system then
    // reports for it is not a resize by the person.
    void resize(glm::ivec2 size);
    ScreenFit fit(glm::ivec2 screen) const { return ScreenFit::of(size(), screen); }

    // Hands each waiting event that is not the window's own to `input`, and says what
    // happened to the window.
    template <class Input>
    WindowHappenings pump(Input&& input) {
        WindowHappenings h;
        SDL_Event e;
        while (sdlPoll(e))
            if (!windowEvent(e, h)) input(e);
        return h;
    }

    // Draws `frame` and shows it, scaled to fit the window; throws std::runtime_error
    // when the driver cannot draw it.
    void show(const FrameDescription& frame);

private:
    GameWindow() = default;
    bool sdlPoll(SDL_Event& e) const;
    bool windowEvent(const SDL_Event& e, WindowHappenings& h);
    void openSensor();
    bool hiddenNow() const;

    const SdlLibrary* sdl_ = nullptr;
    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    void* sensor_ = nullptr;   // SDL_Sensor, the accelerometer where there is one
    std::unique_ptr<gl::GlFrameRenderer> renderer_;
    glm::ivec2 expected_{0, 0};  // the size last asked for
    bool hidden_ = false;        // as last reported
};

}  // namespace arl::window
