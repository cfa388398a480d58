#pragma once

#include "platform/content/content_types.h"

namespace arl::app {

// Everything the app's content can name: the platform's components and assets, then
// every app behaviour by its class name, the catalogue asset, and the checks that
// belong to app classes. A new behaviour is one line in registry.cpp.
void registerAppTypes(ContentTypes& types);

// The catalogue and the camera modes are assets that are records themselves: a file
// sets the fields their describe() declares.
//   {"kind": "TopicMenuData", "TopicTitle": "Sciences",
//    "Topics": [{"TopicImage": "menu/heat", "TopicName": "Heat", "Scene": "Thermometer"}]}
//   {"kind": "MobileCamera", "Camera": {"MoveSpeed": 3, "LookSpeed": 0.2},
//    "PanSpeed": 0.01, "ZoomSpeed": 0.02}

}  // namespace arl::app
