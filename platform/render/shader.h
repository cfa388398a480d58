#pragma once

#include <string_view>

namespace arl {

// A built-in shader: a name materials are made from and the passes it draws in. Headless,
// a shader is only what materials and the draw lists need to know of it.
class Shader {
public:
    // Unlit lines and triangles in their vertex colours, for immediate-mode drawing; it
    // honours the blend, cull and depth-write integer properties of its material.
    static constexpr std::string_view kVertexColour = "Internal/VertexColour";

    // The built-in shader called `name`, or null when there is none.
    static const Shader* find(std::string_view name);

    constexpr Shader(std::string_view name, int passCount) : name_(name), passCount_(passCount) {}
    std::string_view name() const { return name_; }
    int passCount() const { return passCount_; }

private:
    std::string_view name_;
    int passCount_;
};

}  // namespace arl
