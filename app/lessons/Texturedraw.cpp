#include "app/lessons/Texturedraw.h"

#include <memory>

#include <glm/vec4.hpp>

#include "platform/core/scene_object.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace arl::app {

namespace {

constexpr int kSide = 128;

}  // namespace

void Texturedraw::Start() {
    auto texture = std::make_shared<Texture>(kSide, kSide);
    Material& material = object().require<Renderer>(*this).material();
    material.setMainTexture(texture);
    const glm::vec4 red(1.0f, 0.0f, 0.0f, 1.0f);
    const glm::vec4 green(0.0f, 1.0f, 0.0f, 1.0f);
    for (int y = 0; y < texture->height(); ++y)
        for (int x = 0; x < texture->width(); ++x)
            texture->setPixel(x, y, (x & y) != 0 ? red : green);
    texture->apply();
    // Again after the upload, so a backend that binds the texture when it is set draws
    // the painted pixels.
    material.setMainTexture(texture);
}

}  // namespace arl::app
