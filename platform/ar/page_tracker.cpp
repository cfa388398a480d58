#include "platform/ar/page_tracker.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <opencv2/calib3d.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "platform/ar/opencv_quiet.h"

namespace arl {

namespace {

// Pages are analysed at this many pixels on their longer side at most: a page printed at
// 300 dpi is many times larger than it ever appears in a camera picture.
constexpr int kReferenceSide = 1000;
// Fewer features than this and a page cannot be told from its surroundings.
constexpr int kFewestPageFeatures = 100;
// The robust estimator's inlier threshold, in camera pixels.
constexpr double kInlierThreshold = 3.0;
// The most that a found page's mapping may stretch one direction against another, and the
// most that perspective may shrink one corner against another.
constexpr double kMostStretch = 25.0;
constexpr double kMostPerspective = 8.0;
constexpr double kLeastArea = 400.0;  // square pixels of the page in the picture
// Rounds of seeing a found page again, unwarped, each from the last one's homography.
constexpr int kRefinements = 2;
// The most pixels a round of refinement may move a corner.
constexpr float kMostRefinement = 8.0f;
// How much a page tilted by 60 degrees is shortened along the tilt.
constexpr double kTiltSquash = 0.5;

struct Page {
    glm::ivec2 size{0};
    double scale = 1.0;  // analysed pixels for each of the page's own
    cv::Size analysedSize;
    std::vector<cv::Point2f> points;  // feature positions in the page's own pixels
    cv::Mat descriptors;
    // The first features, described from the page as it is, by their analysed positions.
    int facingCount = 0;
    std::vector<cv::Point2f> facingPoints;
    PageSighting sighting;
    int picturesSinceSeen = 0;
};

std::array<glm::vec2, 4> mapCorners(const cv::Mat& homography, glm::ivec2 size) {
    const std::vector<cv::Point2f> corners{{0.0f, 0.0f},
                                           {static_cast<float>(size.x), 0.0f},
                                           {static_cast<float>(size.x), static_cast<float>(size.y)},
                                           {0.0f, static_cast<float>(size.y)}};
    std::vector<cv::Point2f> mapped;
    cv::perspectiveTransform(corners, mapped, homography);
    std::array<glm::vec2, 4> result{};
    for (std::size_t i = 0; i < 4; ++i) result[i] = {mapped[i].x, mapped[i].y};
    return result;
}

// A mapping that a flat page seen by a camera can have: every corner in front of the
// camera, not folded, not squashed to a line, not stretched beyond what a tilted page
// shows.
bool isSaneMapping(const cv::Mat& h, glm::ivec2 size, const std::array<glm::vec2, 4>& corners) {
    double leastW = 0.0, mostW = 0.0;
    for (std::size_t i = 0; i < 4; ++i) {
        const double x = i == 1 || i == 2 ? size.x : 0.0;
        const double y = i >= 2 ? size.y : 0.0;
        const double w = h.at<double>(2, 0) * x + h.at<double>(2, 1) * y + h.at<double>(2, 2);
        if (i == 0 || w < leastW) leastW = w;
        if (i == 0 || w > mostW) mostW = w;
    }
    if (leastW <= 0.0 || mostW / leastW > kMostPerspective) return false;

    // Convex, with the page's own turning sense, and not too small.
    double area = 0.0;
    for (std::size_t i = 0; i < 4; ++i) {
        const glm::vec2 a = corners[i], b = corners[(i + 1) % 4], c = corners[(i + 2) % 4];
        const glm::vec2 ab = b - a, bc = c - b;
        if (ab.x * bc.y - ab.y * bc.x <= 0.0f) return false;
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    if (area / 2.0 < kLeastArea) return false;

    cv::Mat linear = h(cv::Rect(0, 0, 2, 2)) / h.at<double>(2, 2);
    cv::Mat singular;
    cv::SVD::compute(linear, singular, cv::SVD::NO_UV);
    const double smallest = singular.at<double>(1);
    return smallest > 0.0 && singular.at<double>(0) / smallest <= kMostStretch;
}

cv::Mat greyOf(const CameraPicture& picture) {
    const cv::Mat bgr(picture.height, picture.width, CV_8UC3,
                      const_cast<std::uint8_t*>(picture.bgr.data()));
    cv::Mat grey;
    cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
    return grey;
}

}  // namespace

struct PageTracker::Impl {
    Settings settings;
    cv::Ptr<cv::ORB> pageFeatures;
    cv::Ptr<cv::ORB> pictureFeatures;
    cv::BFMatcher matcher{cv::NORM_HAMMING};
    std::vector<Page> pages;

    std::size_t add(const std::string& name, const cv::Mat& grey);

    explicit Impl(Settings s)
        : settings(s),
          pageFeatures(cv::ORB::create(s.referenceFeatures)),
          pictureFeatures(cv::ORB::create(s.pictureFeatures)) {}

    // The homography that takes `from` onto `to` when enough matches agree with it closely
    // enough, else empty; `inliers` counts the matches that agree.
    cv::Mat estimate(const std::vector<cv::Point2f>& from, const std::vector<cv::Point2f>& to,
                     int& inliers) const {
        inliers = 0;
        if (static_cast<int>(from.size()) < settings.minInliers) return {};
        std::vector<unsigned char> mask;
        cv::Mat h =
            cv::findHomography(from, to, cv::USAC_MAGSAC, kInlierThreshold, mask, 5000, 0.999);
        if (h.empty()) return {};
        std::vector<cv::Point2f> kept, seen;
        for (std::size_t i = 0; i < mask.size(); ++i)
            if (mask[i]) {
                kept.push_back(from[i]);
                seen.push_back(to[i]);
            }
        if (static_cast<int>(kept.size()) < settings.minInliers) return {};
        std::vector<cv::Point2f> projected;
        cv::perspectiveTransform(kept, projected, h);
        double error = 0.0;
        for (std::size_t i = 0; i < kept.size(); ++i)
            error += std::hypot(projected[i].x - seen[i].x, projected[i].y - seen[i].y);
        if (error / static_cast<double>(kept.size()) > settings.maxMeanError) return {};
        inliers = static_cast<int>(kept.size());
        return h;
    }

    // Matches described features against the page's and gives the matched positions.
    void match(const cv::Mat& pageDescriptors, const std::vector<cv::Point2f>& pagePoints,
               const std::vector<cv::KeyPoint>& keys, const cv::Mat& descriptors,
               std::vector<cv::Point2f>& from, std::vector<cv::Point2f>& to) const {
        if (descriptors.rows < 2) return;
        std::vector<std::vector<cv::DMatch>> candidates;
        matcher.knnMatch(pageDescriptors, descriptors, candidates, 2);
        for (const auto& pair : candidates) {
            if (pair.size() < 2 || pair[0].distance >= settings.ratio * pair[1].distance) continue;
            from.push_back(pagePoints[static_cast<std::size_t>(pair[0].queryIdx)]);
            to.push_back(keys[static_cast<std::size_t>(pair[0].trainIdx)].pt);
        }
    }

    // The page's homography into the picture when the page is found there, else empty.
    cv::Mat find(const Page& page, const cv::Mat& grey, const std::vector<cv::KeyPoint>& keys,
                 const cv::Mat& descriptors, int& inliers) const {
        std::vector<cv::Point2f> from, to;
        match(page.descriptors, page.points, keys, descriptors, from, to);
        cv::Mat h = estimate(from, to, inliers);
        if (h.empty()) return {};
        for (int round = 0; round < kRefinements; ++round) h = refine(page, grey, h, inliers);
        if (!isSaneMapping(h, page.size, mapCorners(h, page.size))) {
            inliers = 0;
            return {};
        }
        return h;
    }

    // A found page seen again as the page itself: the picture is unwarped into the page's
    // analysed pixels, where its features look as the page's own do at every tilt, and
    // matched once more. Corners far from the camera come out much closer to the truth.
    // The first homography stays when the second round does not measure well.
    cv::Mat refine(const Page& page, const cv::Mat& grey, const cv::Mat& h, int& inliers) const {
        const cv::Matx33d toAnalysed(page.scale, 0, 0, 0, page.scale, 0, 0, 0, 1);
        const cv::Mat analysedToPicture = h * cv::Mat(toAnalysed.inv());
        cv::Mat unwarped;
        cv::warpPerspective(grey, unwarped, analysedToPicture, page.analysedSize,
                            cv::INTER_LINEAR | cv::WARP_INVERSE_MAP);
        std::vector<cv::KeyPoint> keys;
        cv::Mat described;
        pageFeatures->detectAndCompute(unwarped, cv::noArray(), keys, described);
        std::vector<cv::Point2f> from, to;
        match(page.descriptors.rowRange(0, page.facingCount), page.facingPoints, keys, described,
              from, to);
        int refinedInliers = 0;
        const cv::Mat correction = estimate(from, to, refinedInliers);
        if (correction.empty() || refinedInliers < inliers / 2) return h;
        // A refinement corrects by a few pixels: one that moves a corner further has
        // matched something else.
        const cv::Mat refined = analysedToPicture * correction * cv::Mat(toAnalysed);
        const auto before = mapCorners(h, page.size), after = mapCorners(refined, page.size);
        for (std::size_t i = 0; i < 4; ++i)
            if (glm::distance(before[i], after[i]) > kMostRefinement) return h;
        inliers = refinedInliers;
        return refined;
    }
};

PageTracker::PageTracker() : PageTracker(Settings{}) {}
PageTracker::PageTracker(Settings settings) : impl_(std::make_unique<Impl>(settings)) {
    silenceOpenCvLog();
}
PageTracker::~PageTracker() = default;

std::size_t PageTracker::addPage(const std::filesystem::path& picture) {
    const cv::Mat grey = cv::imread(picture.string(), cv::IMREAD_GRAYSCALE);
    if (grey.empty())
        throw std::runtime_error(
            fmt::format("target picture '{}' cannot be read: {}", picture.string(),
                        std::filesystem::exists(picture) ? "not a picture this reader decodes"
                                                         : "no such file"));
    return impl_->add(picture.string(), grey);
}

std::size_t PageTracker::addPage(const std::string& name, const std::string& encoded) {
    const cv::Mat bytes(1, static_cast<int>(encoded.size()), CV_8UC1,
                        const_cast<char*>(encoded.data()));
    const cv::Mat grey = encoded.empty() ? cv::Mat() : cv::imdecode(bytes, cv::IMREAD_GRAYSCALE);
    if (grey.empty())
        throw std::runtime_error(fmt::format(
            "target picture '{}' cannot be read: not a picture this reader decodes", name));
    return impl_->add(name, grey);
}

std::size_t PageTracker::Impl::add(const std::string& name, const cv::Mat& grey) {
    Page page;
    page.size = {grey.cols, grey.rows};
    const double scale =
        std::min(1.0, static_cast<double>(kReferenceSide) / std::max(grey.cols, grey.rows));
    cv::Mat analysed = grey;
    if (scale < 1.0) cv::resize(grey, analysed, cv::Size(), scale, scale, cv::INTER_AREA);
    page.scale = static_cast<double>(analysed.cols) / grey.cols;
    page.analysedSize = analysed.size();
    // The page as it is and as a steep tilt squashes it, across and along: features look
    // different enough at 60 degrees that they are described from such views too.
    const cv::Size2d squashes[] = {{1.0, 1.0}, {1.0, kTiltSquash}, {kTiltSquash, 1.0}};
    std::vector<cv::Mat> descriptors;
    for (const cv::Size2d squash : squashes) {
        cv::Mat view = analysed;
        if (squash.width != 1.0 || squash.height != 1.0)
            cv::resize(analysed, view, cv::Size(), squash.width, squash.height, cv::INTER_AREA);
        std::vector<cv::KeyPoint> keys;
        cv::Mat described;
        pageFeatures->detectAndCompute(view, cv::noArray(), keys, described);
        if (squash.width == 1.0 && squash.height == 1.0 &&
            static_cast<int>(keys.size()) < kFewestPageFeatures)
            throw std::runtime_error(fmt::format(
                "target picture '{}' has {} features, too few to be found (at least {})", name,
                keys.size(), kFewestPageFeatures));
        if (squash.width == 1.0 && squash.height == 1.0) {
            page.facingCount = static_cast<int>(keys.size());
            for (const cv::KeyPoint& key : keys) page.facingPoints.push_back(key.pt);
        }
        for (const cv::KeyPoint& key : keys)
            page.points.emplace_back(static_cast<float>(key.pt.x / (scale * squash.width)),
                                     static_cast<float>(key.pt.y / (scale * squash.height)));
        descriptors.push_back(described);
    }
    cv::vconcat(descriptors, page.descriptors);
    pages.push_back(std::move(page));
    return pages.size() - 1;
}

std::size_t PageTracker::pageCount() const { return impl_->pages.size(); }

glm::ivec2 PageTracker::pageSize(std::size_t page) const { return impl_->pages.at(page).size; }

const PageSighting& PageTracker::sighting(std::size_t page) const {
    return impl_->pages.at(page).sighting;
}

void PageTracker::track(const CameraPicture& picture) {
    std::vector<cv::KeyPoint> keys;
    cv::Mat descriptors;
    cv::Mat grey;
    if (!picture.empty()) {
        grey = greyOf(picture);
        impl_->pictureFeatures->detectAndCompute(grey, cv::noArray(), keys, descriptors);
    }
    for (Page& page : impl_->pages) {
        int inliers = 0;
        const cv::Mat h = impl_->find(page, grey, keys, descriptors, inliers);
        PageSighting& sighting = page.sighting;
        if (!h.empty()) {
            sighting = {TrackingStatus::Tracked, mapCorners(h, page.size), inliers};
            page.picturesSinceSeen = 0;
            continue;
        }
        sighting.inliers = 0;
        if (sighting.status == TrackingStatus::NotTracked) continue;
        ++page.picturesSinceSeen;
        sighting.status = page.picturesSinceSeen <= impl_->settings.extendedPictures
                              ? TrackingStatus::Extended
                              : TrackingStatus::NotTracked;
    }
}

}  // namespace arl
