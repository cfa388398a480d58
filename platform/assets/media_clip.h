#pragma once

#include <algorithm>
#include <string>

#include "platform/core/engine_object.h"

namespace arl {

// A sound or video asset: a name and a length. Players refer to clips; whoever loads the
// clips owns them, and a player whose clip is gone plays nothing.
class MediaClip : public EngineObject {
public:
    // Negative lengths count as 0.
    MediaClip(std::string name, double lengthSeconds)
        : name_(std::move(name)), length_(std::max(lengthSeconds, 0.0)) {}

    const std::string& name() const { return name_; }
    double length() const { return length_; }

private:
    std::string name_;
    double length_;
};

}  // namespace arl
