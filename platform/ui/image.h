#pragma once

#include <string>

#include "platform/ui/graphic.h"

namespace arl {

// A picture on a canvas. Its fill amount shows part of it (loading masks, bars).
class Image : public Graphic {
public:
    static constexpr std::string_view kTypeName = "Image";

    float fillAmount() const { return fillAmount_; }
    // Kept within [0, 1], as a fill can show no more than all of the picture.
    void setFillAmount(float amount);

    const std::string& sprite() const { return sprite_; }
    void setSprite(std::string sprite) { sprite_ = std::move(sprite); }

    void describe(Reflector& r) override;

private:
    float fillAmount_ = 1.0f;
    std::string sprite_;
};

}  // namespace arl
