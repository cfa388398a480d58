#pragma once

#include <chrono>

namespace bench {

// Wall-clock seconds that `work` takes, for benchmarks that time parts of an iteration.
double secondsOf(auto&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace bench
