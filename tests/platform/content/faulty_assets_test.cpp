#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content_fixture.h"
#include "platform/ui/sprite.h"

namespace arl::testing {
namespace {

std::vector<std::string> linesOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Animator controllers, clips, sprites and object templates with many faults each, every
// fault pinned with its line, its path, its words and its place in the order they are
// found: fixtures/faulty-assets/faults.txt lists them as the files are read, by path.
TEST(FaultyAssets, EachFaultIsReportedWhereItIsInTheOrderReadingFindsIt) {
    Engine engine;
    engine.log().keepInMemory();
    const auto fixture = fixtureFolder("faulty-assets");
    ContentFolder folder(engine, testTypes(), std::make_shared<FolderSource>(fixture));
    ContentErrors errors;
    for (const std::string& path : folder.assetPaths()) {
        const ContentFolder::AssetLookup found = folder.asset(path, errors);
        // A sprite is made without a picture it cannot use, and carries the fault.
        if (const auto* sprite = dynamic_cast<const Sprite*>(found.asset))
            if (sprite->pictureFault()) errors.add(*sprite->pictureFault());
    }
    EXPECT_THAT(texts(errors), ::testing::ElementsAreArray(linesOf(fixture / "faults.txt")));
}

}  // namespace
}  // namespace arl::testing
