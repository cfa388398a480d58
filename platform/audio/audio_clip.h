/*
 * Gives audio clips a type and type name of their own over MediaClip.
 */
#pragma once

#include <string_view>

#include "platform/assets/media_clip.h"

namespace arl {

class AudioClip : public MediaClip {
public:
    static constexpr std::string_view kTypeName = "AudioClip";
    using MediaClip::MediaClip;
};

}  // namespace arl
