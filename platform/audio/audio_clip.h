#pragma once

#include <string>
#include <string_view>

#include "platform/core/engine_object.h"

namespace arl {

// A sound asset: a name and a length. Sources refer to clips; whoever loads the clips
// owns them, and a source whose clip is gone plays nothing.
class AudioClip : public EngineObject {
public:
    static constexpr std::string_view kTypeName = "AudioClip";

    // Negative lengths count as 0.
    AudioClip(std::string name, double lengthSeconds);

    const std::string& name() const { return name_; }
    double length() const { return length_; }

private:
    std::string name_;
    double length_;
};

}  // namespace arl
