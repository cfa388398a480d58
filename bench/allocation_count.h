#pragma once

#include <cstddef>

namespace bench {

// Every allocation of the benchmark program goes through a counting operator new
// (allocation_count.cpp): how many there were, and the bytes live now and at most.
long allocationCount();
std::size_t liveBytes();
// The most bytes live at once since the last resetPeak().
std::size_t peakBytes();
// Starts a new high-water mark at the bytes live now.
void resetPeak();

}  // namespace bench
