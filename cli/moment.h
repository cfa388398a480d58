#pragma once

#include <cmath>

namespace arl::cli {

// How far a running time may fall short of a moment and still have reached it. The engine
// adds up frame times held as floats, which round a decimal frame time by up to one part in
// 2^24 (0.7 s frames add up to 0.69999999 s after one frame): a moment a whole number of
// frames in is reached in the frame that ends there, not in the next. The slack grows with
// the moment, as that rounding does, and stays far below any frame's length.
inline double momentSlack(double moment) { return 1e-9 + 2.5e-7 * std::abs(moment); }

// True once running time `now` has reached `moment`.
inline bool reached(double now, double moment) { return now + momentSlack(moment) >= moment; }

}  // namespace arl::cli
