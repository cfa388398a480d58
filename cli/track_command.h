#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace arl::cli {

struct TrackOptions {
    std::vector<std::string> targets;  // pictures of printed pages
    std::vector<std::string> frames;   // pictures, videos or image sequence patterns
    bool json = false;
};

// Runs the page tracker alone over camera pictures, for debugging the tracking and testing
// it: every picture of every FRAMES source in turn, numbered from 0 across them, and one
// line for each target in each: the picture's number, the target (its file name without
// extension), its status, while found the four corners of the target picture ((0, 0),
// (w, 0), (w, h), (0, h) of its pixels) in the picture's pixels, and the inlier count. With
// `json`, one object a line with frame, target, status, corners (null while not tracked)
// and inliers. A target picture or a source that cannot be read is reported and the rest
// goes on, the target never found. Exit code 0; 1 when something could not be read.
int trackCommand(const TrackOptions& options, std::ostream& out, std::ostream& err);

}  // namespace arl::cli
