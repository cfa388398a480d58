/*
 * Builds a tracking source that asks a callback for each target's page, read as a PNG from the
 * content folder, and hands it to the engine's tracker.
 */
#include "cli/camera_tracking.h"

#include <optional>
#include <stdexcept>

#include "platform/ar/ar_tracker.h"
#include "platform/ar/camera_tracking_source.h"
#include "platform/content/content_files.h"
#include "platform/content/content_folder.h"
#include "platform/core/log.h"
#include "platform/loop/engine.h"

namespace arl::cli {

bool useCamera(Engine& engine, const std::string& camera,
               std::shared_ptr<const ContentFolder> content, std::ostream& err) {
    auto pages = [content](std::string_view target,
                           std::string& error) -> std::optional<std::string> {
        const std::string file = std::string(kTargetPages) + std::string(target) + ".png";
        ContentRead read = readContentFile(content->source(), file, ContentFileKind::Picture);
        if (read.read()) return std::move(read.bytes);
        // A missing page leaves `error` as it was, so the caller can tell a target without a page
        // from one whose file cannot be read.
        if (read.outcome != ContentRead::Outcome::Missing)
            error = "cannot read the picture file \"" + file + "\": " + read.reason;
        return std::nullopt;
    };
    try {
        // The source is built before useSource runs, so a throw leaves the tracker untouched. The
        // message callback refers to the engine, which must outlive it.
        engine.tracker().useSource(std::make_unique<CameraTrackingSource>(
            camera, pages, [&engine](const std::string& message) { engine.log().error(message); }));
    } catch (const std::runtime_error& e) {
        err << "arlessons: --camera: " << e.what() << "\n";
        return false;
    }
    return true;
}

}  // namespace arl::cli
