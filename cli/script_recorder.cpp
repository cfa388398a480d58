/*
 * Turns what happens in a live run into lines of text and streams them out at once; the only state
 * kept is the frame count. The constructor writes a two-line comment header, and after that the
 * lines stand in the order of the calls. The caller therefore decides which frame an event belongs
 * to by reporting it before that frame's call.
 */
#include "cli/script_recorder.h"

#include <fmt/format.h>

namespace arl::cli {

namespace {

using Kind = InputEvent::Kind;

// The shortest text that reads back as the same float.
std::string place(glm::vec2 p) { return fmt::format("{} {}", p.x, p.y); }

// The button word a pointer line ends with; none for the primary button, its default.
std::string_view buttonWord(MouseButton b) {
    switch (b) {
        case MouseButton::Primary: return "";
        // The word brings its own leading space, so a primary press ends right after y with no
        // trailing blank: "down 10.5 20.5" against "down 10.5 20.5 secondary".
        case MouseButton::Secondary: return " secondary";
        case MouseButton::Middle: return " middle";
    }
    return "";
}

}  // namespace

ScriptRecorder::ScriptRecorder(std::ostream& out) : out_(out) {
    out_ << "# A visit recorded by arlessons play: each frame's time, then what reached the\n"
            "# app before it. arlessons run --script replays it frame by frame.\n";
}

void ScriptRecorder::frame(float frameTime) {
    ++frames_;
    // A plain {} writes the fewest digits that parse back to the same float: 1/60 becomes
    // 0.016666668. A fixed precision such as {:.3f} would write 0.017, and the replayed time would
    // drift from the recorded one.
    out_ << fmt::format("frame {}\n", frameTime);
}

void ScriptRecorder::screen(int width, int height) {
    out_ << fmt::format("screen {} {}\n", width, height);
}

void ScriptRecorder::notification(AppNotification::Kind kind) {
    switch (kind) {
        case AppNotification::Kind::Pause: out_ << "pause\n"; return;
        case AppNotification::Kind::Resume: out_ << "resume\n"; return;
        case AppNotification::Kind::Quit: out_ << "quit\n"; return;
    }
}

void ScriptRecorder::input(const InputEvent& e) {
    std::string line;
    switch (e.kind) {
        case Kind::PointerDown:
            line = fmt::format("down {}{}", place(e.position), buttonWord(e.button));
            break;
        case Kind::PointerMove: line = fmt::format("move {}", place(e.position)); break;
        case Kind::PointerUp:
            line = fmt::format("up {}{}", place(e.position), buttonWord(e.button));
            break;
        case Kind::TouchBegin:
            line = fmt::format("touch begin {} {}", e.finger, place(e.position));
            break;
        case Kind::TouchMove:
            line = fmt::format("touch move {} {}", e.finger, place(e.position));
            break;
        case Kind::TouchEnd:
        case Kind::TouchCancel:  // a window's touches end; none is cancelled
            line = fmt::format("touch end {} {}", e.finger, place(e.position));
            break;
        case Kind::KeyDown: line = fmt::format("key down {}", keyName(e.key)); break;
        case Kind::KeyUp: line = fmt::format("key up {}", keyName(e.key)); break;
        case Kind::Acceleration:
            line =
                fmt::format("accel {} {} {}", e.acceleration.x, e.acceleration.y, e.acceleration.z);
            break;
    }
    out_ << line << '\n';
}

}  // namespace arl::cli
