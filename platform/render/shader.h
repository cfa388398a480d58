#pragma once

#include <string_view>
#include <vector>

namespace arl {

// A built-in shader: a name materials are made from and the passes it draws in. Headless,
// a shader is only what materials and the draw lists need to know of it; a render backend
// draws each by its name (docs/rendering.md says what each shows).
class Shader {
public:
    // Unlit lines and triangles in their vertex colours, for immediate-mode drawing; it
    // honours the blend, cull and depth-write integer properties of its material.
    static constexpr std::string_view kVertexColour = "Internal/VertexColour";
    // The lesson surfaces: a surface cut away above a world height with a ragged edge; a
    // moon lit from a direction; day and night from a fraction of a turn. The table of
    // surface shaders (surface_shader.h) says what each draws and which properties it reads.
    static constexpr std::string_view kDissolve = "Internal/Dissolve";
    static constexpr std::string_view kMoonPhase = "Internal/MoonPhase";
    static constexpr std::string_view kDayNight = "Internal/DayNight";
    // A doorway: "_BaseMap" unlit, sampled where each point lies on the screen, so a
    // texture a portal camera drew shows what lies beyond the doorway.
    static constexpr std::string_view kDoorway = "Internal/Doorway";

    // The built-in shader called `name`, or null when there is none.
    static const Shader* find(std::string_view name);
    // Every built-in shader's name, for "did you mean".
    static std::vector<std::string_view> names();

    constexpr Shader(std::string_view name, int passCount) : name_(name), passCount_(passCount) {}
    std::string_view name() const { return name_; }
    int passCount() const { return passCount_; }

private:
    std::string_view name_;
    int passCount_;
};

}  // namespace arl
