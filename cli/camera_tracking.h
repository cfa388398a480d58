#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace arl {
class ContentFolder;
class Engine;
}  // namespace arl

namespace arl::cli {

// Where the content keeps the printed page of each image target: the picture
// assets/ar/targets/NAME.png is the page of the target NAME.
inline constexpr std::string_view kTargetPages = "assets/ar/targets/";

// Makes the camera `camera` (a video, an image sequence, a picture or a device number) the
// engine's tracking source in the scripted source's place, each target found while the
// camera sees its page. A page that cannot be used is an error of the engine's log. False,
// with the reason on `err`, when the camera cannot be opened: the scripted source stays.
bool useCamera(Engine& engine, const std::string& camera,
               std::shared_ptr<const ContentFolder> content, std::ostream& err);

}  // namespace arl::cli
