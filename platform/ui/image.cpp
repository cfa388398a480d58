#include "platform/ui/image.h"

#include <algorithm>

namespace arl {

void Image::setFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

void Image::describe(Reflector& r) {
    r("fillAmount", fillAmount_);
    r("sprite", sprite_);
    r("color", color_);
}

}  // namespace arl
