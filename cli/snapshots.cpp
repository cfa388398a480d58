/*
 * Checks the snapshot options and takes the pictures while the engine runs. The parse functions
 * turn option text into requests; the constructor sorts these and connects takeDue to the signal
 * sent once the cameras have rendered, so the engine's own steps drive the rest. In a frame with
 * something due, takeDue draws one picture and shares it between the due requests and the series.
 * The caller has to call finish after the last frame, while the engine still exists, to get the
 * contact sheet and the reports of times not reached.
 */
#include "cli/snapshots.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <system_error>

#include <fmt/format.h>

#include "cli/moment.h"
#include "cli/script_words.h"
#include "platform/core/time.h"
#include "platform/device/application.h"
#include "platform/files/temporary_file.h"
#include "platform/loop/engine.h"
#include "platform/render/draw_list.h"

namespace arl::cli {

namespace {

// As the run's own bounds: a time reached up to rounding counts as reached.

template <class Number>
std::optional<Number> wholeText(std::string_view text) {
    Number n{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // Both tests are needed: "2.5s" parses without an error but stops at the 's', and an empty
    // text gives an error.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return n;
}

// Why `file` cannot take a snapshot, or "" when it can.
std::string fileFault(const std::filesystem::path& file) {
    // The comparison is case-sensitive, so "start.PNG" is refused.
    if (file.extension() != ".png") return fmt::format("'{}' is not a .png file", file.string());
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec))
        return fmt::format("'{}' is a folder", file.string());
    // A bare name such as "start.png" has an empty parent, meaning the current folder, and needs
    // no test.
    const std::filesystem::path folder = file.parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
        return fmt::format("the folder '{}' does not exist", folder.string());
    return {};
}

}  // namespace

std::optional<SnapshotRequest> parseSnapshot(std::string_view text, std::string& error) {
    // The first '=' divides the text, so a file name may hold more of them: "2.5=a=b.png" is time
    // 2.5 and file "a=b.png".
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) {
        error = fmt::format("expected T=FILE.png, as 2.5=start.png; found '{}'", text);
        return std::nullopt;
    }
    const auto time = wholeText<double>(text.substr(0, equals));
    // isfinite is not redundant: from_chars reads "nan", and a NaN would slip past both
    // comparisons.
    if (!time || !std::isfinite(*time) || *time < 0.0 || *time > kMaxSeconds) {
        error =
            fmt::format("expected seconds, 0 or more and at most {:.0f}, before '='; found '{}'",
                        kMaxSeconds, text);
        return std::nullopt;
    }
    SnapshotRequest request{*time, std::filesystem::path(text.substr(equals + 1))};
    if (std::string fault = fileFault(request.file); !fault.empty()) {
        error = std::move(fault);
        return std::nullopt;
    }
    return request;
}

bool checkSeriesFolder(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return true;
    if (std::filesystem::exists(folder, ec)) {
        error = fmt::format("'{}' is not a folder", folder.string());
        return false;
    }
    // Nothing is created here. The Snapshots constructor makes the folder later with
    // create_directory, which adds one level only, so the parent has to exist already.
    const std::filesystem::path parent = folder.parent_path();
    if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
        error = fmt::format("the folder '{}' does not exist", parent.string());
        return false;
    }
    return true;
}

std::optional<ScreenSize> parseScreen(std::string_view text, std::string& error) {
    const auto x = text.find('x');
    const auto width = wholeText<int>(text.substr(0, x));
    // npos + 1 wraps round to 0, so without this test "1080" would be read as 1080x1080.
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

Snapshots::Snapshots(std::vector<SnapshotRequest> requests, std::optional<SnapshotSeries> series,
                     Engine& engine, Written written, Failed failed, Noted noted)
    : engine_(engine),
      pending_(std::move(requests)),
      series_(std::move(series)),
      noted_(std::move(noted)),
      written_(std::move(written)),
      failed_(std::move(failed)) {
    // takeDue relies on this order to find the due requests at the front. The stable sort keeps
    // requests for the same time in the order they were given.
    std::stable_sort(
        pending_.begin(), pending_.end(),
        [](const SnapshotRequest& a, const SnapshotRequest& b) { return a.time < b.time; });
    std::error_code ec;
    if (series_ && !std::filesystem::is_directory(series_->folder, ec) &&
        !std::filesystem::create_directory(series_->folder, ec)) {
        failed_(fmt::format("snapshot: cannot make the folder '{}': {}", series_->folder.string(),
                            ec.message()));
        // Only the series is given up; the single requests still run, and later code tests series_
        // before using it.
        series_.reset();
    }
    // Done before connecting to the signal, so that no picture of this run is being written while
    // leftovers are removed.
    removeStalePictureWrites();
    // The handler holds this, so the object must stay at its address for as long as the connection
    // lasts.
    rendered_ = engine_.draws().camerasRendered.connect([this] { takeDue(); });
}

void Snapshots::removeStalePictureWrites() const {
    // A set, so that a folder shared by several requests is swept once.
    std::set<std::filesystem::path> folders;
    for (const SnapshotRequest& r : pending_) folders.insert(r.file.parent_path());
    if (series_) folders.insert(series_->folder);
    for (const std::filesystem::path& folder : folders)
        removeStaleTemporaryFiles(folder,
                                  [](std::string_view name) { return name.ends_with(".png"); });
}

void Snapshots::takeDue() {
    const double now = engine_.time().time;
    // Points to the first request not yet reached; everything before it is due. With times 1, 2
    // and 5 at 2.1 s, it points to 5.
    const auto due =
        std::find_if(pending_.begin(), pending_.end(),
                     [now](const SnapshotRequest& r) { return !reached(now, r.time); });
    const bool seriesNow = seriesDue(now);
    if (due == pending_.begin() && !seriesNow) return;
    const int width = engine_.application().screenWidth();
    const int height = engine_.application().screenHeight();
    const auto picture = captureFailed_ ? std::nullopt : draw(width, height);
    for (auto r = pending_.begin(); picture && r != due; ++r) write(r->file, *picture);
    // Due requests go even when no picture could be drawn. Kept, they would be tried again in the
    // next frame, and finish would report them as times the run did not reach.
    pending_.erase(pending_.begin(), due);
    if (!seriesNow) return;
    if (picture) writeSeries(*picture);
    // Times missed (a series more often than frames) are passed over: one a frame.
    seriesTaken_ =
        static_cast<std::uint64_t>(std::floor((now + momentSlack(now)) / series_->every)) + 1;
}

// A fault while drawing (memory the frame's pictures, texts or particles would take, say)
// loses this frame's pictures only: it is reported and the run goes on.
std::optional<Picture> Snapshots::draw(int width, int height) {
    std::string error;
    try {
        describeFrame(engine_.draws(), width, height, frame_);
        auto picture = capture_.capture(frame_, error);
        if (!picture) {
            // A capture that returns no picture ends drawing for the whole run, so this is
            // reported once. After an exception, the next due frame tries again.
            captureFailed_ = true;
            failed_(fmt::format("snapshot: {}", error));
        }
        return picture;
    } catch (const std::exception& e) {
        failed_(fmt::format("snapshot: the picture of frame {} could not be drawn: {}",
                            engine_.time().frameCount, e.what()));
        return std::nullopt;
    }
}

bool Snapshots::seriesDue(double now) const {
    // The count starts at 0, so the first picture is due at time 0. Multiplying instead of adding
    // up the interval keeps rounding errors from building up over a long run.
    return series_ && reached(now, static_cast<double>(seriesTaken_) * series_->every);
}

void Snapshots::writeSeries(const Picture& picture) {
    const std::uint64_t frame = engine_.time().frameCount;
    // Padding to six digits makes names sort in frame order up to 999999: frame 42 is
    // frame-000042.png.
    write(series_->folder / fmt::format("frame-{:06}.png", frame), picture);
    sheet_.add(picture, frame, engine_.time().time);
}

void Snapshots::writeContactSheet() {
    // With no picture taken there is no sheet to write.
    if (sheet_.offered() == 0) return;
    if (sheet_.shown() < sheet_.offered())
        noted_(fmt::format("snapshot: the contact sheet shows the first {} of {} pictures",
                           sheet_.shown(), sheet_.offered()));
    write(series_->folder / "contact-sheet.png", sheet_.compose());
}

void Snapshots::write(const std::filesystem::path& file, const Picture& picture) {
    std::string error;
    if (writePng(file, picture, error))
        written_(file, picture.width, picture.height);
    else
        failed_(fmt::format("snapshot: {}", error));
}

void Snapshots::finish() {
    if (series_) writeContactSheet();
    const double end = engine_.time().time;
    // takeDue has removed each request it reached, so those left lie after the end of the run.
    for (const SnapshotRequest& r : pending_)
        failed_(fmt::format("snapshot: {} at {:g} s not taken: the run ended at {:g} s",
                            r.file.string(), r.time, end));
    pending_.clear();
}

}  // namespace arl::cli
