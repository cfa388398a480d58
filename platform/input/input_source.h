#pragma once

#include <vector>

#include "platform/input/input_types.h"

namespace arl {

// Where the input of a frame comes from: a script in tests and headless runs, a window
// or a device later. Once per frame, at the input moment, the engine asks each source
// for what happened since it last asked.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends the events of the frame that is starting, in the order they happened.
    virtual void collectFrame(std::vector<InputEvent>& out) = 0;
};

}  // namespace arl
