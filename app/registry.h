#pragma once

#include "platform/content/content_types.h"

namespace arl::app {

// Everything the app's content can name: the platform's components and assets, then
// every app behaviour by its class name, the catalogue asset, and the checks that
// belong to app classes. A new behaviour is one line in registry.cpp.
void registerAppTypes(ContentTypes& types);

// The catalogue asset, as a content file holds it:
//   {"kind": "TopicMenuData", "TopicTitle": "Sciences",
//    "Topics": [{"TopicImage": "menu/heat", "TopicName": "Heat", "Scene": "Thermometer"}]}
// `TopicImage` is a sprite asset's path (or null); `Scene` is the scene's name ("" for
// an entry that cannot be opened).
void readTopicMenuData(AssetReadContext& ctx);

}  // namespace arl::app
