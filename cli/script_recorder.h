#pragma once

#include <ostream>
#include <vector>

#include "platform/device/application.h"
#include "platform/input/input_types.h"

namespace arl::cli {

// Writes a live visit as an input script timed by frames: a `frame` line with each
// frame's time, then what reached the app before that frame, in order (its screen's new
// size, pause, resume and quit, and each input event), in the words a script reads. Every
// number is written so that reading it back gives the same float, so replaying the script
// gives the engine the very frames and input the visit had.
class ScriptRecorder {
public:
    explicit ScriptRecorder(std::ostream& out);

    void frame(float frameTime);
    void screen(int width, int height);
    void notification(AppNotification::Kind kind);
    void input(const InputEvent& event);
    // Frames written so far.
    std::uint64_t frames() const { return frames_; }

private:
    std::ostream& out_;
    std::uint64_t frames_ = 0;
};

}  // namespace arl::cli
