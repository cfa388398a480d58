#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

namespace arl {

void Image::setFillAmount(float amount) {
    // Not-a-number reads as an empty fill rather than slipping through the clamp.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::describe(Reflector& r) {
    r("fillAmount", fillAmount_, Domain::between(0.0, 1.0));
    r("sprite", sprite_);
    Graphic::describe(r);
}

}  // namespace arl
