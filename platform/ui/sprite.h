#pragma once

#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "platform/core/engine_object.h"

namespace arl {

// A named picture with its rectangle (x, y, width, height in the texture's pixels).
class Sprite : public EngineObject {
public:
    static constexpr std::string_view kTypeName = "Sprite";

    Sprite(std::string name, glm::vec4 rect) : name_(std::move(name)), rect_(rect) {}

    const std::string& name() const { return name_; }
    const glm::vec4& rect() const { return rect_; }

private:
    std::string name_;
    glm::vec4 rect_;
};

}  // namespace arl
