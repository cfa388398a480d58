/*
 * Runs the program's "track" command, and "run" with a camera, on pictures made by the tests, and
 * checks what it prints. The fixture draws two book pages, views them through one known homography
 * and saves the pictures as a numbered sequence. Since the view is known, the corners the program
 * reports can be compared with the true ones. The last test takes the whole path: filmed pages go
 * in, the tracker finds the target, and the scene for that page loads.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>
#include <sstream>

#include <nlohmann/json.hpp>

#include "program_fixture.h"
#include "support/camera_views.h"

namespace arl::cli {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;

// Splits output into lines for matching line by line. A newline at the very end adds no empty last
// line, and empty text gives no lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Two pages, and camera pictures that show the lungs page, then the heart page, then
// neither, with every page's true corners known.
class TrackCommand : public ArlessonsProgram {
protected:
    const cv::Mat lungs = testing::bookPage(11);
    const cv::Mat heart = testing::bookPage(23);
    // One view serves all the pictures, so a single set of true corners holds for every picture
    // that shows the page. These members come before the pictures because members are initialised
    // in the order they are declared.
    const cv::Matx33d view = testing::viewHomography({1.4, 30, 15, {0.02, 0}}, lungs.size());
    std::vector<cv::Mat> pictures{testing::cameraPicture(lungs, view),
                                  testing::cameraPicture(lungs, view, {0.8, 0.8, 3.0, 9}),
                                  testing::cameraPicture(heart, view),
                                  testing::cameraPicture(cv::Mat(), view)};

    void SetUp() override {
        cv::imwrite((temp.path() / "lungs.png").string(), lungs);
        cv::imwrite((temp.path() / "heart.png").string(), heart);
        std::filesystem::create_directory(temp.path() / "frames");
        // File names count from 000, which is what the pattern "frames/%03d.png" in the tests asks
        // for.
        for (std::size_t i = 0; i < pictures.size(); ++i)
            cv::imwrite((temp.path() / fmt::format("frames/{:03}.png", i)).string(), pictures[i]);
    }

    std::string at(const char* name) const { return (temp.path() / name).string(); }
};

// A target is named after its picture file, and each picture's lines follow the order of the
// --target options. The heart page is NotTracked, with no corners, until the third picture first
// shows it. A page found once and then gone becomes Extended: its corners are still printed, but
// with 0 inliers.
TEST_F(TrackCommand, PrintsEachTargetOfEachPictureWithItsCornersWhileFound) {
    const Outcome r = runArlessons(
        {"track", "--target", at("lungs.png"), "--target", at("heart.png"), at("frames/%03d.png")});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Four bracketed pairs of numbers, written as two raw strings that the compiler joins. The
    // pattern checks only their form; the test of the JSON output checks their values.
    const std::string corners = R"( \([0-9.-]+, [0-9.-]+\) \([0-9.-]+, [0-9.-]+\))"
                                R"( \([0-9.-]+, [0-9.-]+\) \([0-9.-]+, [0-9.-]+\))";
    EXPECT_THAT(linesOf(r.out),
                ElementsAre(MatchesRegex("frame 0 lungs Tracked" + corners + " inliers [0-9]+"),
                            "frame 0 heart NotTracked inliers 0",
                            MatchesRegex("frame 1 lungs Tracked" + corners + " inliers [0-9]+"),
                            "frame 1 heart NotTracked inliers 0",
                            MatchesRegex("frame 2 lungs Extended" + corners + " inliers 0"),
                            MatchesRegex("frame 2 heart Tracked" + corners + " inliers [0-9]+"),
                            MatchesRegex("frame 3 lungs Extended" + corners + " inliers 0"),
                            MatchesRegex("frame 3 heart Extended" + corners + " inliers 0")));
}

TEST_F(TrackCommand, JsonLinesGiveTheCornersWhereThePageIs) {
    // The same pictures again as a video, numbered on from the sequence's.
    cv::VideoWriter video(at("clip.avi"), cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 30.0,
                          pictures[0].size());
    ASSERT_TRUE(video.isOpened());
    for (const cv::Mat& picture : pictures) video.write(picture);
    // Finishes the file, so the program that opens it next finds a complete video.
    video.release();

    const Outcome r = runArlessons(
        {"track", "--json", "--target", at("lungs.png"), at("frames/%03d.png"), at("clip.avi")});
    EXPECT_EQ(r.code, 0) << r.err;
    const auto truth = testing::trueCorners(view, lungs.size());
    std::vector<std::string> statuses;
    for (const std::string& text : linesOf(r.out)) {
        const auto line = nlohmann::json::parse(text);
        // With one target there is one line for each picture, so the number of lines read so far
        // is the expected frame number. It runs from 0 to 7 across both sources and does not start
        // again at the video.
        EXPECT_EQ(line["frame"], statuses.size());
        EXPECT_EQ(line["target"], "lungs");
        statuses.push_back(line["status"]);
        // Corners are measured only while the page is really in the picture. An Extended line
        // gives the place of a page that these pictures no longer show.
        if (line["status"] != "Tracked") continue;
        EXPECT_GT(line["inliers"].get<int>(), 20);
        for (std::size_t i = 0; i < 4; ++i) {
            const glm::vec2 corner{line["corners"][i][0].get<float>(),
                                   line["corners"][i][1].get<float>()};
            // Each corner may be up to 7 pixels from its true place, compared in the same order as
            // the true corners. The video's pictures are compressed with loss, so an exact match
            // cannot be expected there.
            EXPECT_LE(glm::length(corner - truth[i]), 7.0f) << text;
        }
    }
    // Four pictures, twice over: the page is seen, seen, gone, gone, and when the video starts it
    // is found again from Extended.
    EXPECT_THAT(statuses, ElementsAre("Tracked", "Tracked", "Extended", "Extended", "Tracked",
                                      "Tracked", "Extended", "Extended"));
}

// Three of the five inputs cannot be read, each in its own way: a target that does not exist, a
// file that is no video and a picture that does not exist. The exit code is 1, but the readable
// target is still tracked in the readable picture.
TEST_F(TrackCommand, WhatCannotBeReadIsReportedAndTheRestGoesOn) {
    std::ofstream(at("damaged.avi")) << "not a video at all";
    const Outcome r =
        runArlessons({"track", "--target", at("missing.png"), "--target", at("lungs.png"),
                      at("damaged.avi"), at("nowhere.png"), at("frames/000.png")});
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.err, HasSubstr("arlessons: track: target picture '" + at("missing.png") +
                                 "' cannot be read: no such file"));
    EXPECT_THAT(r.err, HasSubstr("arlessons: track: camera source '" + at("damaged.avi") +
                                 "' cannot be read: not a video"));
    EXPECT_THAT(r.err, HasSubstr("arlessons: track: camera picture '" + at("nowhere.png") +
                                 "' cannot be read: no such file"));
    // The unreadable sources use up no frame number, so the one good picture is frame 0. The
    // unreadable target keeps its output line and is simply not tracked.
    EXPECT_THAT(linesOf(r.out), ElementsAre("frame 0 missing NotTracked inliers 0",
                                            MatchesRegex("frame 0 lungs Tracked .*")));

    // Leaving out the targets or the pictures altogether is a mistake in the command line itself,
    // which ends with code 2 instead of 1.
    EXPECT_EQ(runArlessons({"track", at("frames/000.png")}).code, 2);
    EXPECT_EQ(runArlessons({"track", "--target", at("lungs.png")}).code, 2);
}

// The demo visit to the book about the human body, filmed: the camera sees the printed
// lungs page from the AR camera's first frame, so the page's scene loads without a script
// line finding it, and once the footage ends the target is lost.
TEST_F(ArlessonsProgram, TheCameraFindsThePrintedPageOfTheDemoAndItsSceneLoads) {
    const cv::Mat page = cv::imread(ARL_SOURCE_DIR "/content/assets/ar/targets/Lungs.png");
    ASSERT_FALSE(page.empty());
    // The footage is made from the demo's own target picture, so it matches the target the content
    // tracks.
    const cv::Matx33d view = testing::viewHomography({1.3, 25, 8, {0, 0}}, page.size());
    std::filesystem::create_directory(temp.path() / "film");
    for (int i = 0; i < 20; ++i)
        cv::imwrite((temp.path() / fmt::format("film/{:02}.png", i)).string(),
                    testing::cameraPicture(page, view, {1.0, 0.6, 2.0, std::uint64_t(i)}));
    const auto script = temp.path() / "to-the-book.txt";
    // These lines only click and drag their way from the intro to the book. None of them finds a
    // target, so if the Lungs scene loads, the camera found the page.
    std::ofstream(script) << "at 0.8\nclick @IntroCanvas/Skip\nat 1.1\n"
                             "click @MainCanvas/UI/LanguagePanel/English\nat 1.4\n"
                             "click @MainCanvas/UI/TopicCanvas/Open\nat 3.6\n"
                             "drag 540 960 to 523 960 over 0.4\nat 4.3\nclick 540 1530\n";

    const Outcome r =
        runArlessons({"run", ARL_SOURCE_DIR "/content", "--script", script.string(), "--camera",
                      (temp.path() / "film/%02d.png").string(), "--seconds", "9"});
    EXPECT_EQ(r.code, 0) << r.err << r.out;
    EXPECT_THAT(r.out, HasSubstr("scene  loaded \"Lungs\" (single)"));
    EXPECT_THAT(r.out, HasSubstr("0 faults"));

    // The demo visit's own lines that find the page and press its button are skipped: the
    // camera does that now.
    const Outcome demo = runArlessons(
        {"run", ARL_SOURCE_DIR "/content", "--camera", (temp.path() / "film/%02d.png").string()});
    // No --script is given here, so the content's own visit plays. Its skipped lines are listed
    // and the run ends with code 1, yet the scene still loads through the camera.
    EXPECT_EQ(demo.code, 1);
    EXPECT_THAT(demo.out, HasSubstr("target found Lungs: skipped: the camera finds the targets "
                                    "and their buttons (--camera)"));
    EXPECT_THAT(demo.out, HasSubstr("scene  loaded \"Lungs\" (single)"));
}

}  // namespace
}  // namespace arl::cli
