#pragma once

#include <string>

#include "platform/ui/graphic.h"

namespace arl {

// A text label on a canvas.
class Text : public Graphic {
public:
    static constexpr std::string_view kTypeName = "Text";

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

    void describe(Reflector& r) override;

private:
    std::string text_;
};

}  // namespace arl
