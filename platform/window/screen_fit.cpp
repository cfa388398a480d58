/*
 * Centres the app's screen in a window at the largest scale that fits, and maps window points
 * back.
 */
#include "platform/window/screen_fit.h"

#include <algorithm>

namespace arl::window {

ScreenFit ScreenFit::of(glm::ivec2 window, glm::ivec2 screen) {
    ScreenFit fit;
    fit.window = glm::max(window, glm::ivec2(1));
    fit.screen = glm::max(screen, glm::ivec2(1));
    const glm::vec2 w(fit.window), s(fit.screen);
    // The tighter axis decides: a 540x960 screen in a 1080x960 window gets scale 1, not 2.
    const float scale = std::min(w.x / s.x, w.y / s.y);
    const glm::vec2 size = s * scale;
    fit.shown = {(w.x - size.x) * 0.5f, (w.y - size.y) * 0.5f, size.x, size.y};
    return fit;
}

glm::vec2 ScreenFit::toScreen(glm::vec2 p) const {
    const float perPixel = screenPerWindowPixel();
    return {(p.x - shown.x) * perPixel, (shown.y + shown.w - p.y) * perPixel};
}

}  // namespace arl::window
