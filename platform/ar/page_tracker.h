#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/ar/camera_frames.h"
#include "platform/ar/tracking_source.h"

namespace arl {

// Where a printed page was seen in the last camera picture.
struct PageSighting {
    TrackingStatus status = TrackingStatus::NotTracked;
    // The page picture's corners (0, 0), (w, 0), (w, h), (0, h), in its own pixels, mapped
    // into the camera picture's pixels; while Extended, where they were last seen.
    std::array<glm::vec2, 4> corners{};
    int inliers = 0;  // feature matches that agree with the page's homography
};

// Finds printed pages (image targets) in camera pictures. Each page's features are
// computed once, when it is added. In each picture every page is looked for: features
// matched with a ratio test, a homography estimated robustly, and accepted only when the
// result measures well (enough inliers, a sane and well-conditioned mapping, a low
// reprojection error), so a wrong match is not reported as found. A page found is
// Tracked; when it is not found again it stays Extended, where it was last seen, for a
// few pictures, then becomes NotTracked.
class PageTracker {
public:
    struct Settings {
        int referenceFeatures = 3000;  // the most features of a page
        int pictureFeatures = 3000;    // the most features of a camera picture
        float ratio = 0.8f;            // a match is kept when clearly nearer than the next
        int minInliers = 20;
        double maxMeanError = 2.0;  // pixels, over the inliers
        int extendedPictures = 10;  // pictures a lost page is kept Extended
    };

    PageTracker();
    explicit PageTracker(Settings settings);
    ~PageTracker();
    PageTracker(const PageTracker&) = delete;
    PageTracker& operator=(const PageTracker&) = delete;

    // Adds the page drawn in `picture` and gives its index. Throws std::runtime_error,
    // naming the file, when the picture cannot be read or has too few features to be found.
    std::size_t addPage(const std::filesystem::path& picture);
    // The same from the picture file's bytes; `name` names it in the message.
    std::size_t addPage(const std::string& name, const std::string& encoded);
    std::size_t pageCount() const;
    glm::ivec2 pageSize(std::size_t page) const;

    // Looks for every page in the camera picture.
    void track(const CameraPicture& picture);
    const PageSighting& sighting(std::size_t page) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace arl
