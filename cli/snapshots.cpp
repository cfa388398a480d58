#include "cli/snapshots.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include <fmt/format.h>

#include "platform/core/time.h"
#include "platform/device/application.h"
#include "platform/loop/engine.h"
#include "platform/render/draw_list.h"

namespace arl::cli {

namespace {

// As the run's own bounds: a time reached up to rounding counts as reached.
constexpr double kTimeSlack = 1e-9;

template <class Number>
std::optional<Number> wholeText(std::string_view text) {
    Number n{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return n;
}

// Why `file` cannot take a snapshot, or "" when it can.
std::string fileFault(const std::filesystem::path& file) {
    if (file.extension() != ".png") return fmt::format("'{}' is not a .png file", file.string());
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec))
        return fmt::format("'{}' is a folder", file.string());
    const std::filesystem::path folder = file.parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
        return fmt::format("the folder '{}' does not exist", folder.string());
    return {};
}

}  // namespace

std::optional<SnapshotRequest> parseSnapshot(std::string_view text, std::string& error) {
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) {
        error = fmt::format("expected T=FILE.png, as 2.5=start.png; found '{}'", text);
        return std::nullopt;
    }
    const auto time = wholeText<double>(text.substr(0, equals));
    if (!time || !std::isfinite(*time) || *time < 0.0) {
        error = fmt::format("expected seconds, 0 or more, before '='; found '{}'", text);
        return std::nullopt;
    }
    SnapshotRequest request{*time, std::filesystem::path(text.substr(equals + 1))};
    if (std::string fault = fileFault(request.file); !fault.empty()) {
        error = std::move(fault);
        return std::nullopt;
    }
    return request;
}

std::optional<ScreenSize> parseScreen(std::string_view text, std::string& error) {
    const auto x = text.find('x');
    const auto width = wholeText<int>(text.substr(0, x));
    const auto height =
        x == std::string_view::npos ? std::nullopt : wholeText<int>(text.substr(x + 1));
    const auto fits = [](std::optional<int> side) {
        return side && *side >= 1 && *side <= kMaxScreenSide;
    };
    if (fits(width) && fits(height)) return ScreenSize{*width, *height};
    error = fmt::format("expected WxH in pixels, each from 1 to {}, as 1080x1920; found '{}'",
                        kMaxScreenSide, text);
    return std::nullopt;
}

Snapshots::Snapshots(std::vector<SnapshotRequest> requests, Engine& engine, Written written,
                     Failed failed)
    : engine_(engine),
      pending_(std::move(requests)),
      written_(std::move(written)),
      failed_(std::move(failed)) {
    std::stable_sort(
        pending_.begin(), pending_.end(),
        [](const SnapshotRequest& a, const SnapshotRequest& b) { return a.time < b.time; });
    rendered_ = engine_.draws().camerasRendered.connect([this] { takeDue(); });
}

void Snapshots::takeDue() {
    const double now = engine_.time().time;
    const auto due =
        std::find_if(pending_.begin(), pending_.end(),
                     [now](const SnapshotRequest& r) { return r.time > now + kTimeSlack; });
    if (due == pending_.begin()) return;
    const int width = engine_.application().screenWidth();
    const int height = engine_.application().screenHeight();
    std::string error;
    const auto picture =
        captureFailed_ ? std::nullopt : capture_.capture(engine_.draws(), width, height, error);
    if (!picture && !captureFailed_) {
        captureFailed_ = true;
        failed_(fmt::format("snapshot: {}", error));
    }
    for (auto r = pending_.begin(); picture && r != due; ++r) {
        if (writePng(r->file, *picture, error))
            written_(r->file, width, height);
        else
            failed_(fmt::format("snapshot: {}", error));
    }
    pending_.erase(pending_.begin(), due);
}

void Snapshots::finish() {
    const double end = engine_.time().time;
    for (const SnapshotRequest& r : pending_)
        failed_(fmt::format("snapshot: {} at {:g} s not taken: the run ended at {:g} s",
                            r.file.string(), r.time, end));
    pending_.clear();
}

}  // namespace arl::cli
