/*
 * Feeds lesson scenes written as JSON through the content system, once as a real load and
 * otherwise through the content check. The shared helpers build an in-memory source holding one
 * scene and a registry of the app's component types; one test loads that scene into an engine and
 * reads a component back, the other collects the texts of the problems the check reports.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/lessons/GpsLocation.h"
#include "app/registry.h"
#include "platform/content/content_check.h"
#include "platform/content/content_folder.h"
#include "platform/content/content_source.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::shared_ptr<MemorySource> lessonContent(const std::string& scene) {
    auto source = std::make_shared<MemorySource>();
    source->put("build.json", R"({"scenes": [{"name": "Lesson", "loadFrames": 0}]})");
    source->put("scenes/Lesson.json", scene);
    return source;
}

std::shared_ptr<ContentTypes> appTypes() {
    auto types = std::make_shared<ContentTypes>();
    app::registerAppTypes(*types);
    return types;
}

std::vector<std::string> problems(const std::string& scene) {
    const CheckReport report = checkContent(appTypes(), lessonContent(scene));
    std::vector<std::string> texts;
    for (const auto& e : report.errors.list()) texts.push_back(e.text());
    return texts;
}

class LessonContent : public EngineTest {};

TEST_F(LessonContent, APlacesPositionIsReadFromItsThreeFields) {
    auto folder = std::make_shared<ContentFolder>(engine, appTypes(), lessonContent(R"({"objects": [
  {"name": "Place", "components": [{"type": "GpsLocation", "position.latitude": 36.75,
    "position.longitude": -3.5, "position.altitude": 120}]}
]})"));
    ContentErrors errors;
    ASSERT_TRUE(addContentBuild(folder, errors)) << errors.summary();
    engine.scenes().loadSceneAsync("Lesson", LoadSceneMode::Additive);
    // The load is asynchronous, so frames must pass before the object can be looked up by scene
    // name and object name.
    frames(2);
    SceneObject* place = engine.find("Lesson/Place");
    ASSERT_TRUE(place) << errors.summary();
    const app::Location& at = place->require<app::GpsLocation>().Position();
    // These values have exact float forms, so the comparison needs no tolerance.
    EXPECT_EQ(at.latitude, 36.75f);
    EXPECT_EQ(at.longitude, -3.5f);
    EXPECT_EQ(at.altitude, 120.0f);
}

// A latitude of 97 breaks the upper bound of 90, and the fields left out add no further text. In
// the second scene one label faces two features, and the text names both counts.
TEST(LessonChecks, NameALatitudeOffTheGlobeAndCalloutsShortOfLabels) {
    EXPECT_THAT(problems(R"({"objects": [
  {"name": "Place", "components": [{"type": "GpsLocation", "position.latitude": 97}]}
]})"),
                ElementsAre(HasSubstr("position.latitude: 97 is outside -90 to 90")));
    EXPECT_THAT(problems(R"({"objects": [
  {"name": "Label", "rect": {"sizeDelta": [100, 40]}}, {"name": "A"}, {"name": "B"},
  {"name": "Callouts", "components": [{"type": "CalloutText", "cible": ["Label"],
    "feature": ["A", "B"]}]}
]})"),
                ElementsAre(HasSubstr("\"cible\" holds 1 entry, fewer than the 2 of \"feature\"")));
}

}  // namespace
}  // namespace arl::testing
