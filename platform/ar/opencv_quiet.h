#pragma once

namespace arl {

// Keeps OpenCV's own log off the program's output: what goes wrong reaching a picture or a
// camera is reported by the callers, in the program's words. Called before any OpenCV use.
void silenceOpenCvLog();

}  // namespace arl
