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

// The camera-mode assets:
//   {"kind": "DesktopCamera", "Camera": {"MoveSpeed": 3, "LookSpeed": 2}}
//   {"kind": "MobileCamera", "Camera": {"MoveSpeed": 3, "LookSpeed": 0.2},
//    "PanSpeed": 0.01, "ZoomSpeed": 0.02}
// Speeds left out keep their defaults (0 for the record, 1 for pan and zoom).
void readDesktopCamera(AssetReadContext& ctx);
void readMobileCamera(AssetReadContext& ctx);

}  // namespace arl::app
