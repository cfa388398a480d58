#pragma once

namespace arl::testing {

// Heap allocations made so far by this test program (operator new counts them).
long allocationCount();

}  // namespace arl::testing
