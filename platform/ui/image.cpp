/*
 * Keeps an image's fill amount in range and works out which part of the unit rectangle a linear
 * fill shows.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

namespace arl {

void Image::setFillAmount(float amount) {
    // Not-a-number reads as an empty fill rather than slipping through the clamp.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

Rect Image::filledPart() const {
    const float a = fillAmount_;
    switch (fillDirection()) {
        case FillDirection::LeftToRight: return {{0.0f, 0.0f}, {a, 1.0f}};
        // A Rect is its lower corner and its size: an amount of 0.25 gives x 0.75 and width 0.25,
        // so the right edge stays at 1.
        case FillDirection::RightToLeft: return {{1.0f - a, 0.0f}, {a, 1.0f}};
        case FillDirection::BottomToTop: return {{0.0f, 0.0f}, {1.0f, a}};
        case FillDirection::TopToBottom: return {{0.0f, 1.0f - a}, {1.0f, a}};
    }
    // The direction is stored as a plain integer; a number that matches no enumerator ends here
    // and shows everything.
    return {{0.0f, 0.0f}, {1.0f, 1.0f}};
}

void Image::describe(Reflector& r) {
    r("fillAmount", fillAmount_, Domain::between(0.0, 1.0));
    r("fillDirection", fillDirection_,
      Domain::enumeration("a fill direction", FillDirection::TopToBottom));
    r("fillMethod", fillMethod_, Domain::enumeration("a fill method", FillMethod::Radial360));
    r("sprite", sprite_);
    Graphic::describe(r);
}

}  // namespace arl
