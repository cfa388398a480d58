/*
 * Gives video its own clip type, built through the constructors of MediaClip.
 */
#pragma once

#include <string_view>

#include "platform/assets/media_clip.h"

namespace arl {

class VideoClip : public MediaClip {
public:
    static constexpr std::string_view kTypeName = "VideoClip";
    using MediaClip::MediaClip;
};

}  // namespace arl
