#pragma once

#include <memory>
#include <vector>

namespace bench {

// The baseline of the frame benchmarks: plain virtual calls. The implementation lives
// in its own file so the compiler cannot see through the calls, as it cannot through a
// behaviour's callbacks.
struct Callable {
    virtual ~Callable() = default;
    virtual void call() = 0;
};

std::vector<std::unique_ptr<Callable>> makeCallables(int count);

}  // namespace bench
