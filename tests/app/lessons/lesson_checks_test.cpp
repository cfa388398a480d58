/*
 * Runs the content check over a one-scene build held in memory and compares the problem texts it
 * reports. The scene gives lesson components without the references or renderers they need, so the
 * faults come out as check errors with no engine or frame being run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/registry.h"
#include "platform/content/content_check.h"
#include "platform/content/content_source.h"
#include "platform/content/content_types.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::vector<std::string> checked(const std::string& scene) {
    auto source = std::make_shared<MemorySource>();
    source->put("build.json", R"({"scenes": [{"name": "Lesson", "loadFrames": 0}]})");
    source->put("scenes/Lesson.json", scene);
    auto types = std::make_shared<ContentTypes>();
    app::registerAppTypes(*types);
    const CheckReport report = checkContent(types, source);
    std::vector<std::string> texts;
    for (const auto& e : report.errors.list()) texts.push_back(e.text());
    return texts;
}

TEST(LessonChecks, NameTheReferencesAndRenderersTheLessonsUseWithoutTesting) {
    // ElementsAre fixes both the number and the order of the texts, which follow the objects in
    // the scene. The Moon yields two, one for its unset earth and one for its absent renderer. Sky
    // yields none, because it has a MeshRenderer and its earth names the Moon object.
    EXPECT_THAT(checked(R"({"objects": [
  {"name": "Thermometer", "components": [{"type": "Thermometer"}]},
  {"name": "Moon", "components": [{"type": "MoonSystem"}]},
  {"name": "Sky", "components": [{"type": "MeshRenderer"}, {"type": "nightCycle", "earth": "Moon"}]},
  {"name": "Stars", "components": [{"type": "RotateTextureOffset", "scrollSpeed": 0.5}]},
  {"name": "Model", "components": [{"type": "DissolveObject", "objectHeight": 2}]},
  {"name": "Quad", "components": [{"type": "Texturedraw"}]}
]})"),
                ElementsAre(HasSubstr("mercry: Thermometer needs a SceneObject"),
                            HasSubstr("earth: MoonSystem needs a SceneObject"),
                            HasSubstr("MoonSystem needs a Renderer on its object"),
                            HasSubstr("RotateTextureOffset needs a Renderer on its object"),
                            HasSubstr("DissolveObject needs a Renderer on its object"),
                            HasSubstr("Texturedraw needs a Renderer on its object")));
}

}  // namespace
}  // namespace arl::testing
