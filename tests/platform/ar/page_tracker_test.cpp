/*
 * Tests how a tracker finds known flat pages in camera pictures. Pages are written to a temporary
 * folder and added by path, and each is then known by the index of its adding. A test draws a page
 * through a known homography, tracks the picture and compares the sighting with the corners that
 * same homography gives. The remaining tests cover telling pages apart, the Extended state after a
 * page disappears, and the refusal of unusable page files.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <opencv2/imgcodecs.hpp>

#include "platform/ar/page_tracker.h"
#include "support/camera_views.h"
#include "support/case_names.h"
#include "support/temp_folder.h"

namespace arl::testing {
namespace {

using ::testing::HasSubstr;

// The mean and the largest distance of found corners from the true ones.
struct CornerError {
    // Starts at zero because cornerError adds a quarter of each distance to it.
    double mean = 0.0;
    double most = 0.0;
};

// Corners are paired by index, so both arrays must list them in the same order. Distances of 1, 2,
// 3 and 6 pixels give a mean of 3 and a most of 6.
CornerError cornerError(const std::array<glm::vec2, 4>& found,
                        const std::array<glm::vec2, 4>& truth) {
    CornerError error;
    for (std::size_t i = 0; i < 4; ++i) {
        const double d = glm::length(glm::dvec2(found[i]) - glm::dvec2(truth[i]));
        error.mean += d / 4.0;
        error.most = std::max(error.most, d);
    }
    return error;
}

class PageTrackerTest : public ::testing::Test {
protected:
    TempFolder temp{"page-tracker"};
    const cv::Mat lungs = bookPage(11);
    const cv::Mat heart = bookPage(23);

    // Returns the path so that the call can stand inside addPage(). The extension in the name
    // picks the file format; PNG keeps the page's pixels exact.
    std::filesystem::path write(const cv::Mat& page, const std::string& name) {
        const auto path = temp.path() / name;
        cv::imwrite(path.string(), page);
        return path;
    }
};

struct ViewCase {
    const char* name;
    CameraView view;
    Conditions conditions;
};

// Takes the pages and the folder from the plain fixture and adds GetParam(), so the TEST_F and
// TEST_P tests share one setup.
class PageTrackerViews : public PageTrackerTest, public ::testing::WithParamInterface<ViewCase> {};

// Each view shows the page large, its top or bottom edge beyond the picture in some: its
// corners are found within a few pixels (a wrong match is tens of pixels off). The errors differ a
// little from one compiler's build to another's; the benchmark measures the accuracy.
TEST_P(PageTrackerViews, FindsTheWholePageWithinAFewPixels) {
    PageTracker tracker;
    tracker.addPage(write(lungs, "lungs.png"));
    // The same homography draws the page and gives the true corners, so the expected result needs
    // no figures measured by hand.
    const cv::Matx33d h = viewHomography(GetParam().view, lungs.size());
    tracker.track(asCameraPicture(cameraPicture(lungs, h, GetParam().conditions)));

    const PageSighting& seen = tracker.sighting(0);
    // Stops here when the page was not found, as corners and inliers would then say nothing about
    // accuracy.
    ASSERT_EQ(seen.status, TrackingStatus::Tracked);
    EXPECT_GE(seen.inliers, 20);
    const CornerError error = cornerError(seen.corners, trueCorners(h, lungs.size()));
    // Two limits, because a mean can hide one bad corner: errors of 1, 1, 1 and 9 average 3 and
    // pass the first, but 9 fails the second.
    EXPECT_LE(error.mean, 4.0);
    EXPECT_LE(error.most, 7.0);
}

// In a view the second number is the tilt and the third the turn, in degrees:
// "TiltedBy60AndTurned" has 60 and -20. Empty braces at the end leave the conditions at their
// defaults.
INSTANTIATE_TEST_SUITE_P(
    Views, PageTrackerViews,
    ::testing::Values(ViewCase{"FacingIt", {1.4, 0, 0, {0, 0}}, {}},
                      ViewCase{"Turned", {1.4, 0, 35, {0.05, 0}}, {}},
                      ViewCase{"TiltedBy45", {1.3, 45, 0, {0, 0}}, {}},
                      ViewCase{"TiltedBy60AndTurned", {1.1, 60, -20, {0, 0}}, {}},
                      ViewCase{"DimBlurredAndNoisy", {1.4, 20, 10, {0, 0}}, {0.6, 1.2, 6.0, 3}},
                      ViewCase{"Bright", {1.5, 0, -10, {0, 0}}, {1.3, 0.0, 3.0, 5}}),
    CaseName());

TEST_F(PageTrackerTest, TellsPagesApartAndFindsNoneInAPictureWithout) {
    PageTracker tracker;
    tracker.addPage(write(lungs, "lungs.png"));
    tracker.addPage(write(heart, "heart.png"));

    const cv::Matx33d h = viewHomography({1.4, 15, 5, {0, 0}}, heart.size());
    // Only the heart page is in the picture, so index 0, the lungs page, must stay untracked
    // although the tracker knows it.
    tracker.track(asCameraPicture(cameraPicture(heart, h)));
    EXPECT_EQ(tracker.sighting(0).status, TrackingStatus::NotTracked);
    EXPECT_EQ(tracker.sighting(1).status, TrackingStatus::Tracked);

    // A third page that neither is, then the bare table.
    PageTracker fresh;
    // A new tracker has sighted nothing yet, so a miss reads NotTracked. In the one above, the
    // heart page just seen could still be Extended.
    fresh.addPage(write(lungs, "lungs.png"));
    fresh.track(asCameraPicture(cameraPicture(bookPage(99), h)));
    EXPECT_EQ(fresh.sighting(0).status, TrackingStatus::NotTracked);
    // With no page to draw, the homography has no effect on the page's place, so the identity will
    // do.
    fresh.track(asCameraPicture(cameraPicture(cv::Mat(), cv::Matx33d::eye())));
    EXPECT_EQ(fresh.sighting(0).status, TrackingStatus::NotTracked);
    EXPECT_EQ(fresh.sighting(0).inliers, 0);
}

TEST_F(PageTrackerTest, KeepsALostPageExtendedForAFewPicturesWhereItWasLastSeen) {
    PageTracker::Settings settings;
    // Set before the tracker is built, since the constructor takes the settings.
    settings.extendedPictures = 2;
    PageTracker tracker(settings);
    tracker.addPage(write(lungs, "lungs.png"));
    const cv::Matx33d h = viewHomography({1.4, 0, 0, {0, 0}}, lungs.size());
    const CameraPicture withPage = asCameraPicture(cameraPicture(lungs, h));
    const CameraPicture without = asCameraPicture(cameraPicture(cv::Mat(), h));

    std::vector<TrackingStatus> statuses;
    // The first picture without the page gives NotTracked, because a page that was not yet seen
    // has no place to keep. After a sighting, two misses are covered by extendedPictures = 2 and
    // the third is not. The last picture shows that a lost page can be found again.
    for (const CameraPicture* picture :
         {&without, &withPage, &without, &without, &without, &withPage}) {
        tracker.track(*picture);
        statuses.push_back(tracker.sighting(0).status);
        // The corners of an Extended page are held to the same 7 pixels as a tracked one, measured
        // against the view in which it was last seen.
        if (picture == &without && statuses.back() == TrackingStatus::Extended) {
            EXPECT_LE(cornerError(tracker.sighting(0).corners, trueCorners(h, lungs.size())).most,
                      7.0);
        }
    }
    EXPECT_THAT(statuses,
                ::testing::ElementsAre(TrackingStatus::NotTracked, TrackingStatus::Tracked,
                                       TrackingStatus::Extended, TrackingStatus::Extended,
                                       TrackingStatus::NotTracked, TrackingStatus::Tracked));
}

TEST_F(PageTrackerTest, RefusesPicturesThatCannotBeReadOrFound) {
    PageTracker tracker;
    const auto damaged = temp.path() / "damaged.png";
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before addPage() reads it.
    std::ofstream(damaged) << "\x89PNG not really";
    // One even colour, 600 rows by 400 columns: it decodes without trouble but offers no features
    // to match.
    const auto flat = write(cv::Mat(600, 400, CV_8UC3, cv::Scalar(200, 180, 160)), "flat.png");

    // Returns the message of the refusal, or "accepted", so a page taken by mistake shows up as a
    // readable mismatch. Exceptions of other types pass through and fail the test.
    auto refusal = [&tracker](const std::filesystem::path& path) {
        try {
            tracker.addPage(path);
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string("accepted");
    };
    EXPECT_THAT(refusal(temp.path() / "missing.png"),
                HasSubstr("missing.png' cannot be read: no such file"));
    EXPECT_THAT(refusal(damaged), HasSubstr("damaged.png' cannot be read: not a picture"));
    EXPECT_THAT(refusal(flat), HasSubstr("flat.png' has 0 features, too few to be found"));
    // A refused page is not counted, so it leaves no gap in the indexes.
    EXPECT_EQ(tracker.pageCount(), 0u);
}

}  // namespace
}  // namespace arl::testing
