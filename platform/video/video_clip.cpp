/*
 * Stores a clip's name and length, raising negative lengths to zero.
 */
#include "platform/video/video_clip.h"

#include <algorithm>

namespace arl {

VideoClip::VideoClip(std::string name, double lengthSeconds)
    : name_(std::move(name)), length_(std::max(lengthSeconds, 0.0)) {}

}  // namespace arl
