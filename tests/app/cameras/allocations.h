#pragma once

namespace arl::testing {

// Heap allocations made so far on the calling thread (operator new counts them). The
// frame loop runs on this thread; the worker threads are the task library's, which may
// set up its own bookkeeping the first time one of them joins in, at any frame.
long allocationCount();

}  // namespace arl::testing
