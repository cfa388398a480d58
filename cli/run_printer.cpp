#include "cli/run_printer.h"

#include <utility>

#include <fmt/format.h>

#include "cli/json_line.h"
#include "platform/core/log_format.h"
#include "platform/core/time.h"
#include "platform/loop/engine.h"

namespace arl::cli {

void RunPrinter::print(std::string_view kind, std::string_view text, Json fields) {
    printAt(engine_->time().frameCount, engine_->time().time, kind, text, std::move(fields));
}

void RunPrinter::printAhead(float frameTime, std::string_view kind, std::string_view text,
                            Json fields) {
    const Time& t = engine_->time();
    // With a frame time of 0.02 and a time scale of 0.5, a line at time 1.0 is stamped 1.01. A
    // time scale of 0 holds the time still while the frame number goes up.
    const float dt = frameTime * t.timeScale;
    printAt(t.frameCount + 1, t.time + dt, kind, text, std::move(fields));
}

void RunPrinter::printLog(std::string_view kind, std::string_view plain, std::string_view text,
                          Json fields) {
    if (style_ == Style::LogOnly) {
        if (!closed_) out_ << withControlsEscaped(plain) << "\n";
        return;
    }
    print(kind, text, std::move(fields));
}

void RunPrinter::printAt(std::uint64_t frame, double time, std::string_view kind,
                         std::string_view text, Json fields) {
    if (closed_ || style_ == Style::LogOnly) return;
    // Names and values from content and scripts may hold control characters: a line
    // break would forge a line of its own, an escape sequence would reach the terminal.
    const std::string shown = withControlsEscaped(text);
    if (style_ == Style::Columns) {
        out_ << fmt::format("{:>6} {:>9.3f} {:<6} {}\n", frame, time, kind, shown);
        return;
    }
    // The fields beside the text keep every character: JSON escapes them itself.
    Json line = {{"frame", frame}, {"time", time}, {"kind", kind}, {"text", shown}};
    for (auto& [key, value] : fields.items()) line[key] = std::move(value);
    out_ << jsonLine(line) << "\n";
}

}  // namespace arl::cli
