#pragma once

#include <vector>

#include "platform/render/draw_list.h"

namespace arl {

class Engine;

// The screen-overlay canvases' images and texts as flat quads, back to front: canvases by sorting
// order, among equals in the order they are met, and within a canvas parents before
// children and earlier siblings before later ones, the order the pointer dispatcher
// takes the other way round. Each quad is in the graphic's colour, its alpha times the
// canvas groups' alphas: an image's filled part (a radial fill as a fan of triangles)
// showing its sprite's picture when it has one, a text's rectangle showing its glyphs.
void gatherOverlayQuads(Engine& engine, std::vector<OverlayQuad>& out);

}  // namespace arl
