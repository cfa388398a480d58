/*
 * Makes count separately allocated objects whose virtual call does nothing but a compiler memory
 * barrier, leaving call overhead to be timed.
 */
#include "bench/baseline.h"

#include <benchmark/benchmark.h>

namespace bench {

namespace {
struct EmptyCallable : Callable {
    void call() override { benchmark::ClobberMemory(); }
};
}  // namespace

std::vector<std::unique_ptr<Callable>> makeCallables(int count) {
    std::vector<std::unique_ptr<Callable>> items;
    for (int i = 0; i < count; ++i) items.push_back(std::make_unique<EmptyCallable>());
    return items;
}

}  // namespace bench
