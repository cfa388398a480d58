#include "cli/scene_paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace arl::cli {
namespace {

// A misspelt path means the path spelt alike. One far from every known path still means
// an object when its last name is that of one object, however many times that object's
// path is listed; two objects of that name leave it undecided.
TEST(NearestPath, ALastNameMeansTheOneObjectOfThatPath) {
    struct Case {
        const char* path;
        std::vector<std::string> known;
        const char* nearest;
    };
    const Case cases[] = {
        {"MainCanvas/UI/LanguagPanel",
         {"Scene1/MainCanvas/UI/LanguagePanel", "Scene1/Other"},
         "Scene1/MainCanvas/UI/LanguagePanel"},
        {"Page/Far/Away/Button", {"Scene1/Canvas/Menu/Button"}, "Scene1/Canvas/Menu/Button"},
        {"Page/Far/Away/Button",
         {"Scene1/Canvas/Menu/Button", "Scene1/Canvas/Menu/Button"},
         "Scene1/Canvas/Menu/Button"},
        {"Page/Far/Away/Button", {"Scene1/Canvas/Menu/Button", "Scene1/Canvas/Bar/Button"}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nearestPath(c.path, c.known), c.nearest) << c.path << " among " << c.known[0];
}

}  // namespace
}  // namespace arl::cli
