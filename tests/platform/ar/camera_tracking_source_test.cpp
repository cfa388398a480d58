/*
 * Tests that camera pictures on disk drive target handlers through the engine. The fixture writes
 * the pictures and the target pages to a temporary folder, then builds a source from a file name
 * pattern, a callback that looks up a page by target name and a callback that collects errors. The
 * first test hands the source to the engine's tracker and runs frames, while handlers write their
 * events to a shared journal. The second drives the source directly: it asks for slots by name,
 * begins a frame and reads the status of each slot.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <opencv2/imgcodecs.hpp>

#include "platform/ar/ar_camera.h"
#include "platform/ar/ar_tracker.h"
#include "platform/ar/camera_tracking_source.h"
#include "platform/ar/target_handler.h"
#include "platform/render/picture.h"
#include "support/camera_views.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Turns each tracking event into a line such as "Lungs.found". Several targets write to one list,
// so a test can check the order of events across targets.
class JournalTarget : public TargetHandler {
public:
    static constexpr std::string_view kTypeName = "JournalTarget";
    // Not owned, and used unchecked by both handlers, so it must be set before the first frame
    // that can find a target.
    std::vector<std::string>* journal = nullptr;

protected:
    void OnTrackingFound() override { journal->push_back(targetName() + ".found"); }
    void OnTrackingLost() override { journal->push_back(targetName() + ".lost"); }
};

// Camera pictures on disk, a picture each frame: the lungs page, then the heart page,
// then an empty table for longer than a lost page stays Extended.
class CameraTracking : public EngineTest {
protected:
    TempFolder temp{"camera-tracking"};
    std::vector<std::string> errors;

    // The pages of targets Lungs and Heart, a damaged one of Torn, and one of Unreadable
    // that cannot be read.
    std::unique_ptr<CameraTrackingSource> source() {
        // Answers in three ways: the bytes of a page, nothing with the error filled in, or nothing
        // with the error untouched for a target that has no page. The last is no fault: "Nowhere"
        // goes this way in the second test and no error is expected.
        auto pages = [this](std::string_view target,
                            std::string& error) -> std::optional<std::string> {
            // Begins like a PNG signature and then breaks off, so the lookup succeeds and the
            // decoding fails.
            if (target == "Torn") return std::string("\x89PNG torn");
            if (target == "Unreadable") {
                error = "cannot read the picture file";
                return std::nullopt;
            }
            const auto file = temp.path() / (std::string(target) + ".png");
            if (!std::filesystem::exists(file)) return std::nullopt;
            std::ifstream in(file, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        // Both callbacks capture the fixture, so they may run only while it lives.
        return std::make_unique<CameraTrackingSource>(
            frames(), pages, [this](const std::string& e) { errors.push_back(e); });
    }

    CameraTracking() {
        const cv::Mat lungs = bookPage(11), heart = bookPage(23);
        // One view, worked out from the size of the lungs page, serves both pages and the empty
        // table.
        const cv::Matx33d view = viewHomography({1.4, 20, 0, {0, 0}}, lungs.size());
        // cv::imwrite creates no folders, so this must come before the pictures are written.
        std::filesystem::create_directory(temp.path() / "frames");
        std::vector<cv::Mat> pictures{cameraPicture(lungs, view), cameraPicture(heart, view)};
        // An empty page leaves the bare table. Together with the two pages this makes 14 pictures,
        // and the first test runs 13 frames, so the sequence does not end under it.
        for (int i = 0; i < 12; ++i) pictures.push_back(cameraPicture(cv::Mat(), view));
        // The names have to match the %02d pattern of frames(), counting from 00.
        for (std::size_t i = 0; i < pictures.size(); ++i)
            cv::imwrite((temp.path() / fmt::format("frames/{:02}.png", i)).string(), pictures[i]);
        cv::imwrite((temp.path() / "Lungs.png").string(), lungs);
        cv::imwrite((temp.path() / "Heart.png").string(), heart);
    }

    // Hides the inherited frames(count), which is why the tests write EngineTest::frames to run
    // the engine.
    std::string frames() const { return (temp.path() / "frames/%02d.png").string(); }
};

TEST_F(CameraTracking, TargetHandlersAreFoundAndLostAsTheCameraSeesTheirPages) {
    object("ARCamera").addComponent<ArCamera>();
    // "Unprinted" has no page file; the exact lists below would show it if its handler were ever
    // called.
    for (const char* name : {"Lungs", "Heart", "Unprinted"})
        object(name).addComponent<JournalTarget>().journal = &journal;
    engine.tracker().useSource(source());

    EngineTest::frames(1);
    EXPECT_THAT(journal, ElementsAre("Lungs.found"));
    // The AR camera shows what the camera saw, upright: the engine's rows count from the
    // bottom, the camera's from the top.
    const auto seen = engine.tracker().camera().frame();
    ASSERT_TRUE(seen);
    ASSERT_EQ(seen->width, 640);
    ASSERT_EQ(seen->height, 480);
    const cv::Mat first = cv::imread((temp.path() / "frames/00.png").string());
    // OpenCV addresses a pixel by row, then column, and keeps it as blue, green, red. PNG loses
    // nothing, so the values can be compared exactly.
    const cv::Vec3b topLeft = first.at<cv::Vec3b>(0, 0),
                    bottomRight = first.at<cv::Vec3b>(479, 639);
    EXPECT_THAT(std::vector<int>(seen->pixel(0, 479), seen->pixel(0, 479) + 4),
                ElementsAre(topLeft[2], topLeft[1], topLeft[0], 255));
    EXPECT_THAT(std::vector<int>(seen->pixel(639, 0), seen->pixel(639, 0) + 4),
                ElementsAre(bottomRight[2], bottomRight[1], bottomRight[0], 255));
    EngineTest::frames(1);
    EXPECT_THAT(journal, ElementsAre("Lungs.found", "Heart.found"));
    // Both stay Extended a while, then are lost, each at its own frame.
    EngineTest::frames(10);
    // Twelve pictures in, Lungs has been missing from eleven (01 to 11) and is lost. Heart has
    // been missing from ten (02 to 11) and is still Extended; the next picture is its eleventh.
    EXPECT_THAT(journal, ElementsAre("Lungs.found", "Heart.found", "Lungs.lost"));
    EngineTest::frames(1);
    EXPECT_THAT(journal, ElementsAre("Lungs.found", "Heart.found", "Lungs.lost", "Heart.lost"));
}

TEST_F(CameraTracking, SlotsAreKeptByNameAndButtonsAreNeverPressed) {
    const auto made = this->source();
    CameraTrackingSource& source = *made;
    const TrackingSlot lungs = source.targetSlot("Lungs");
    EXPECT_EQ(source.targetSlot("Lungs"), lungs);
    EXPECT_NE(source.targetSlot("Heart"), lungs);
    EXPECT_EQ(source.buttonSlot("Button"), source.buttonSlot("Button"));
    // Takes in picture 00, the lungs page, which the statuses below refer to.
    source.beginFrame(0.0f);
    EXPECT_EQ(source.picture().width, 640);
    EXPECT_EQ(source.targetStatus(lungs), TrackingStatus::Tracked);
    EXPECT_EQ(source.targetStatus(source.targetSlot("Nowhere")), TrackingStatus::NotTracked);
    EXPECT_FALSE(source.isButtonPressed(source.buttonSlot("Button")));

    EXPECT_THAT(errors, ::testing::IsEmpty());
    EXPECT_EQ(source.targetStatus(source.targetSlot("Torn")), TrackingStatus::NotTracked);
    EXPECT_EQ(source.targetStatus(source.targetSlot("Unreadable")), TrackingStatus::NotTracked);
    // For "Torn" the bytes arrived but did not decode. For "Unreadable" the text set by the page
    // lookup is passed on behind the target's name.
    EXPECT_THAT(errors,
                ElementsAre(HasSubstr("the page of the image target \"Torn\": target picture "
                                      "'Torn' cannot be read"),
                            "the page of the image target \"Unreadable\": cannot read the "
                            "picture file"));

    // A camera that cannot be opened makes the constructor throw; the error callback is empty here
    // and plays no part.
    EXPECT_THROW(CameraTrackingSource((temp.path() / "none.mp4").string(), {}, {}),
                 std::runtime_error);
}

}  // namespace
}  // namespace arl::testing
