#pragma once

#include <cstdint>

#include "platform/core/ref.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"

namespace arl {

// A picture on a canvas: its sprite's part of the sprite's picture tinted by its colour,
// or its colour alone without a sprite. Its fill amount shows part of it (loading masks,
// bars): a linear fill grows from the side its fill direction starts at, a radial one as
// a pie from the top, clockwise.
class Image : public Graphic {
public:
    static constexpr std::string_view kTypeName = "Image";

    enum class FillDirection : std::int32_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    enum class FillMethod : std::int32_t { Linear, Radial360 };

    float fillAmount() const { return fillAmount_; }
    // Kept within [0, 1], as a fill can show no more than all of the picture.
    void setFillAmount(float amount);

    FillDirection fillDirection() const { return static_cast<FillDirection>(fillDirection_); }
    void setFillDirection(FillDirection direction) {
        fillDirection_ = static_cast<std::int32_t>(direction);
    }
    FillMethod fillMethod() const { return static_cast<FillMethod>(fillMethod_); }
    void setFillMethod(FillMethod method) { fillMethod_ = static_cast<std::int32_t>(method); }
    // The part of the rectangle a linear fill shows, (0, 0) its bottom-left and (1, 1) its
    // top-right corner.
    Rect filledPart() const;

    // The picture shown, or null for none.
    Sprite* sprite() const { return sprite_.tryGet(); }
    void setSprite(Sprite* sprite) { sprite_ = sprite; }

    void describe(Reflector& r) override;

private:
    float fillAmount_ = 1.0f;
    std::int32_t fillDirection_ = static_cast<std::int32_t>(FillDirection::LeftToRight);
    std::int32_t fillMethod_ = static_cast<std::int32_t>(FillMethod::Linear);
    Ref<Sprite> sprite_;
};

}  // namespace arl
