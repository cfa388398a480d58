#pragma once

#include <string>
#include <string_view>

#include "platform/core/engine_object.h"

namespace arl {

// A video asset: a name and a length. Players refer to clips; whoever loads the clips
// owns them, and a player whose clip is gone plays nothing.
class VideoClip : public EngineObject {
public:
    static constexpr std::string_view kTypeName = "VideoClip";

    // Negative lengths count as 0.
    VideoClip(std::string name, double lengthSeconds);

    const std::string& name() const { return name_; }
    double length() const { return length_; }

private:
    std::string name_;
    double length_;
};

}  // namespace arl
