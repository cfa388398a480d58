#pragma once

#include "platform/content/asset_reader.h"
#include "platform/content/component_registry.h"
#include "platform/content/content_check.h"

namespace arl {

// Everything content can name: component classes, asset kinds, and the checks that
// `arlessons check` runs on what it reads.
struct ContentTypes {
    ComponentRegistry components;
    AssetKinds assets;
    CheckRules checks;
};

// The platform's components (images, buttons, audio sources, canvases, AR targets, ...),
// asset kinds and checks.
void registerPlatformTypes(ContentTypes& types);

}  // namespace arl
