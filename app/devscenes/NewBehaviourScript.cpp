/*
 * Draws the spokes through the immediate-style calls of the engine's draw list. OnRenderObject
 * makes sure the shared static material exists, selects its pass, pushes the object's matrix, and
 * emits two vertices per spoke before restoring the matrix.
 */
#include "app/devscenes/NewBehaviourScript.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "platform/core/transform.h"
#include "platform/loop/engine.h"
#include "platform/render/draw_list.h"
#include "platform/render/shader.h"

namespace arl::app {

namespace {

// Blend factors and modes as the vertex-colour shader reads its integer properties.
constexpr std::int32_t kBlendSrcAlpha = 5;
constexpr std::int32_t kBlendOneMinusSrcAlpha = 10;
constexpr std::int32_t kCullOff = 0;

}  // namespace

void NewBehaviourScript::CreateLineMaterial() {
    // The blend, cull and depth settings below are applied only on creation; later calls keep the
    // existing material until resetLineMaterial drops it.
    if (lineMaterial) return;
    const Shader* shader = Shader::find(Shader::kVertexColour);
    // Thrown before lineMaterial is assigned, so a failed call leaves it null and the next one
    // tries again.
    if (!shader) throw std::logic_error("the built-in vertex-colour shader is missing");
    lineMaterial = std::make_unique<Material>("Lines", shader);
    lineMaterial->setHideFlags(HideFlags::HideAndDontSave);
    // Alpha blending, both faces, no depth writes: lines drawn over the scene.
    lineMaterial->setInt("_SrcBlend", kBlendSrcAlpha);
    lineMaterial->setInt("_DstBlend", kBlendOneMinusSrcAlpha);
    lineMaterial->setInt("_Cull", kCullOff);
    lineMaterial->setInt("_ZWrite", 0);
}

void NewBehaviourScript::OnRenderObject() {
    CreateLineMaterial();
    DrawList& gl = engine().draws();
    gl.setPass(*lineMaterial, 0);
    gl.pushMatrix();
    gl.multMatrix(transform().localToWorldMatrix());
    gl.begin(PrimitiveMode::Lines);
    // A lineCount of zero or less skips the loop, so the division below never sees zero.
    for (std::int32_t i = 0; i < lineCount; ++i) {
        // Spoke 25 of 100 gives a = 0.25: a quarter turn, ending at (0, radius), coloured (0.25,
        // 0.75, 0). The fraction stays below 1, so no spoke repeats the first.
        const float a = static_cast<float>(i) / static_cast<float>(lineCount);
        gl.color({a, 1.0f - a, 0.0f, 0.8f});
        gl.vertex3(0.0f, 0.0f, 0.0f);
        const float angle = a * 2.0f * std::numbers::pi_v<float>;
        gl.vertex3(std::cos(angle) * radius, std::sin(angle) * radius, 0.0f);
    }
    gl.end();
    gl.popMatrix();
}

void NewBehaviourScript::describe(Reflector& r) {
    r("lineCount", lineCount);
    r("radius", radius);
}

}  // namespace arl::app
