#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/graphic.h"

namespace arl {

// A text label on a canvas, drawn in its colour within its rectangle: `fontSize` is the
// em in the rectangle's units (pixels on an unscaled screen canvas); lines wrap between
// words at the rectangle's width unless `wrap` is off, and what reaches outside the
// rectangle is cut off.
class Text : public Graphic {
public:
    static constexpr std::string_view kTypeName = "Text";

    enum class HorizontalAlign : std::int32_t { Left, Centre, Right };
    enum class VerticalAlign : std::int32_t { Top, Middle, Bottom };

    // Dark grey unless coloured, to read on the light panels labels usually sit on.
    Text() { setColor(kDefaultColour); }
    static constexpr glm::vec4 kDefaultColour{0.196f, 0.196f, 0.196f, 1.0f};

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    float fontSize() const { return fontSize_; }
    void setFontSize(float size) { fontSize_ = size; }
    HorizontalAlign horizontalAlignment() const {
        return static_cast<HorizontalAlign>(horizontalAlignment_);
    }
    void setHorizontalAlignment(HorizontalAlign a) {
        horizontalAlignment_ = static_cast<std::int32_t>(a);
    }
    VerticalAlign verticalAlignment() const {
        return static_cast<VerticalAlign>(verticalAlignment_);
    }
    void setVerticalAlignment(VerticalAlign a) {
        verticalAlignment_ = static_cast<std::int32_t>(a);
    }
    bool wrap() const { return wrap_; }
    void setWrap(bool wrap) { wrap_ = wrap; }

    void describe(Reflector& r) override;

private:
    std::string text_;
    float fontSize_ = 14.0f;
    std::int32_t horizontalAlignment_ = static_cast<std::int32_t>(HorizontalAlign::Centre);
    std::int32_t verticalAlignment_ = static_cast<std::int32_t>(VerticalAlign::Middle);
    bool wrap_ = true;
};

}  // namespace arl
