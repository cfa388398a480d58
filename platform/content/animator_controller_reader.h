#pragma once

#include "platform/content/asset_reader.h"

namespace arl {

// Reads an animator controller asset (docs/animation.md gives the format): its
// parameters, clips, states and transitions, each name a condition or a transition
// gives looked up and each comparison fitted to its parameter's type.
void readAnimatorController(AssetReadContext& ctx);

}  // namespace arl
