#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace arl::window {

// Where the app's screen shows in a window: scaled to fit it whole, keeping its
// proportions, and centred. Window pixels count from the top left, as the window system
// gives them; the app's from the bottom left.
struct ScreenFit {
    glm::ivec2 window{1, 1};  // the window's size in its own pixels
    glm::ivec2 screen{1, 1};  // the app's screen in its pixels
    glm::vec4 shown{0.0f};    // x, y from the window's top left, width, height

    static ScreenFit of(glm::ivec2 window, glm::ivec2 screen);
    // The app's screen pixel under a window pixel (outside the picture too).
    glm::vec2 toScreen(glm::vec2 windowPixel) const;
    // App screen pixels a window pixel spans.
    float screenPerWindowPixel() const { return static_cast<float>(screen.x) / shown.z; }
};

}  // namespace arl::window
