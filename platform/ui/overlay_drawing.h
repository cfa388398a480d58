#pragma once

#include <vector>

#include "platform/render/draw_list.h"

namespace arl {

class Engine;

// The screen-overlay canvases' images as flat quads, back to front: canvases by sorting
// order, among equals in the order they are met, and within a canvas parents before
// children and earlier siblings before later ones, the order the pointer dispatcher
// takes the other way round. Each quad is the image's filled part in its colour, its
// alpha times the canvas groups' alphas. Sprites are not drawn yet: an image shows its
// colour. Texts are not drawn yet.
void gatherOverlayQuads(Engine& engine, std::vector<OverlayQuad>& out);

}  // namespace arl
