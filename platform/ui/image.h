#pragma once

#include "platform/core/ref.h"
#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace arl {

// A picture on a canvas. Its fill amount shows part of it (loading masks, bars).
class Image : public Graphic {
public:
    static constexpr std::string_view kTypeName = "Image";

    float fillAmount() const { return fillAmount_; }
    // Kept within [0, 1], as a fill can show no more than all of the picture.
    void setFillAmount(float amount);

    // The picture shown, or null for none.
    Sprite* sprite() const { return sprite_.tryGet(); }
    void setSprite(Sprite* sprite) { sprite_ = sprite; }

    void describe(Reflector& r) override;

private:
    float fillAmount_ = 1.0f;
    Ref<Sprite> sprite_;
};

}  // namespace arl
