#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "cli/program_fixture.h"
#include "platform/render/gl/screen_capture.h"
#include "platform/render/picture.h"
#include "support/memory_limit.h"

namespace arl::cli {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::string contentOf(const fs::path& file) {
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

TEST_F(ArlessonsProgram, SnapshotsAreWrittenThroughNoLinkAndStaleOnesOfKilledRunsAreRemoved) {
    std::ofstream(dataDir / "victim") << "keep";
    fs::create_symlink(dataDir / "victim", dataDir / "s.png.partial");
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    auto leave = [&](const std::string& name, bool stale) {
        std::ofstream(dataDir / name) << "half a picture";
        if (stale) fs::last_write_time(dataDir / name, old);
    };
    leave("s.png.tmp-Ab3xZ9", true);      // a run killed while writing: removed
    leave("t.png.tmp-Qr7sT1", false);     // a run that may still be writing
    leave("notes.txt.tmp-Ab3xZ9", true);  // not a picture's
    const std::string picture = (dataDir / "s.png").string();
    const Outcome r = runArlessons(
        {"run", kVisit, "--frames", "2", "--screen", "16x16", "--snapshot", "0=" + picture});
    EXPECT_EQ(namesIn(dataDir).count("s.png.tmp-Ab3xZ9"), 0u);
    EXPECT_EQ(contentOf(dataDir / "victim"), "keep");

    std::string error;
    if (!gl::ScreenCapture().ready(error)) GTEST_SKIP() << error;
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("snapshot wrote " + picture + " (16x16)"));
    EXPECT_EQ(namesIn(dataDir),
              (std::set<std::string>{"victim", "s.png.partial", "s.png", "t.png.tmp-Qr7sT1",
                                     "notes.txt.tmp-Ab3xZ9"}));
}

// A content folder of one scene, S, holding `objects` (a JSON list).
fs::path writeScene(const fs::path& folder, const std::string& objects) {
    const auto content = folder / "content";
    fs::create_directories(content / "scenes");
    std::ofstream(content / "build.json") << R"({"scenes": [{"name": "S"}]})";
    std::ofstream(content / "scenes" / "S.json") << R"({"objects": )" << objects << "}";
    return content;
}

// Room for a run of a small scene and a few pictures of a small screen, far from what a
// text of 100000 pixels a side (40 GB) or 20 million particles would take.
constexpr rlim_t kRunMemory = rlim_t{768} << 20;

// The program itself run with a memory limit, in a process of its own, so the GL driver
// starts afresh there whatever this process has drawn: its code and both streams. The
// program starts small, so its limit is the whole of kRunMemory, whatever this process
// holds.
Outcome runLimited(const fs::path& folder, const std::vector<std::string>& args) {
    const fs::path out = folder / "out.txt";
    const fs::path err = folder / "err.txt";
    const auto child = testing::runWithMemoryLimit(kRunMemory, [&](std::string&) {
        // The software rasteriser's threads each reserve address space of their own:
        // drawing on the calling thread keeps the driver within the limit.
        ::setenv("LP_NUM_THREADS", "0", 1);
        const rlimit bound{kRunMemory, kRunMemory};
        ::setrlimit(RLIMIT_AS, &bound);
        if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr))
            return 126;
        std::vector<char*> argv{const_cast<char*>(ARL_PROGRAM)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(ARL_PROGRAM, argv.data());
        return 127;
    });
    return {child.status, contentOf(out), contentOf(err)};
}

bool canDraw() {
    std::string error;
    return gl::ScreenCapture().ready(error);
}

TEST_F(ArlessonsProgram, TextsFarLargerThanTheScreenAreDrawnAsFarAsItShowsThem) {
    if (testing::kAddressSanitizer) GTEST_SKIP() << "a memory limit cannot hold under ASan";
    const auto content = writeScene(dataDir, R"([{
        "name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [
          {"name": "Huge", "rect": {"sizeDelta": [100000, 100000]},
           "components": [{"type": "Text", "text": "a text larger than any screen"}]},
          {"name": "Scaled", "transform": {"scale": [1000, 1000, 1]},
           "rect": {"sizeDelta": [200, 50]},
           "components": [{"type": "Text", "text": "Hi", "fontSize": 40}]}]}])");
    const std::string picture = (dataDir / "s.png").string();
    const Outcome r = runLimited(dataDir, {"run", content.string(), "--no-script", "--frames", "3",
                                           "--screen", "64x48", "--snapshot", "0=" + picture});
    // Asked after the run: the child starts the driver afresh.
    if (!canDraw()) GTEST_SKIP() << "no OpenGL driver";
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("snapshot wrote " + picture + " (64x48)"));
    std::string error;
    const auto drawn = readPng(picture, error);
    ASSERT_TRUE(drawn) << error;
    int inked = 0;
    for (int y = 0; y < drawn->height; ++y)
        for (int x = 0; x < drawn->width; ++x) inked += drawn->pixel(x, y)[0] > 0 ? 1 : 0;
    EXPECT_GT(inked, 0) << "the part of the glyphs on the screen is drawn";
}

TEST_F(ArlessonsProgram, AParticleSystemKeepsAtMostAHundredThousandParticles) {
    const auto content = writeScene(dataDir, R"([{"name": "Sparks", "components": [
        {"type": "ParticleSystem", "maxParticles": 2147483647}]}])");
    const Outcome r = runArlessons({"check", content.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.out, HasSubstr("maxParticles"));
    EXPECT_THAT(r.out, HasSubstr("100000"));
}

// Room for the particles of a picture is what runs out here: each of 200 systems keeps its
// 100000 particles, more than the memory given holds once drawn.
TEST_F(ArlessonsProgram, AFaultWhileDrawingAPictureIsASnapshotFaultAndTheRunGoesOn) {
    if (testing::kAddressSanitizer) GTEST_SKIP() << "a memory limit cannot hold under ASan";
    std::string objects = "[";
    for (int k = 0; k < 200; ++k)
        objects += fmt::format(R"({}{{"name": "Sparks{}", "components": [{{"type":
            "ParticleSystem", "emissionRate": 1e9, "maxParticles": 100000}}]}})",
                               k == 0 ? "" : ",", k);
    objects += R"(, {"name": "Camera", "components": [{"type": "Camera"}]}])";
    const auto content = writeScene(dataDir, objects);
    const std::string first = (dataDir / "first.png").string();
    const std::string second = (dataDir / "second.png").string();
    const Outcome r = runLimited(
        dataDir, {"run", content.string(), "--no-script", "--frames", "6", "--screen", "32x32",
                  "--snapshot", "0.05=" + first, "--snapshot", "0.08=" + second});
    EXPECT_EQ(r.code, 1) << r.out << r.err;
    EXPECT_THAT(r.out, HasSubstr("6 frames"));
    EXPECT_THAT(r.err, HasSubstr("snapshot: the picture of frame 3 could not be drawn: "));
    EXPECT_THAT(r.err, HasSubstr("snapshot: the picture of frame 5 could not be drawn: "));
    EXPECT_FALSE(fs::exists(first));
}

}  // namespace
}  // namespace arl::cli
