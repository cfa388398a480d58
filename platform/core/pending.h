#pragma once

namespace arl {

// Anything a stepped routine can wait on until it is done (scene loads and unloads,
// video preparation).
class Pending {
public:
    virtual ~Pending() = default;
    virtual bool isDone() const = 0;
};

}  // namespace arl
