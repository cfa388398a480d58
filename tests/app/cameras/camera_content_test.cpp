/*
 * Feeds small camera content, held in memory, through the app's registered types and checks both
 * what is built and what is reported. One test attaches a content folder to the engine, loads a
 * scene and follows two controllers' references to their mode assets. The others collect faults,
 * either by asking a folder for broken assets directly or by checking a whole build, and compare
 * the messages in the order they were reported.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/cameras/CamController.h"
#include "app/registry.h"
#include "platform/assets/asset_store.h"
#include "platform/content/content_check.h"
#include "platform/content/content_folder.h"
#include "platform/content/content_source.h"
#include "platform/core/scene.h"
#include "platform/scenes/scene_manager.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Makes a new source on each call, so a test can put further files into it without affecting the
// others. An asset is referred to by its path without "assets/" and ".json", as in
// "cameras/mobile".
std::shared_ptr<MemorySource> cameraContent(const std::string& scene) {
    auto source = std::make_shared<MemorySource>();
    source->put("build.json", R"({"scenes": [{"name": "Fly", "loadFrames": 0}]})");
    source->put("assets/cameras/desktop.json",
                R"({"kind": "DesktopCamera", "Camera": {"MoveSpeed": 3, "LookSpeed": 2}})");
    // Leaves out LookSpeed, PanSpeed and Moving, so that the loading test can see what absent
    // members become.
    source->put("assets/cameras/mobile.json",
                R"({"kind": "MobileCamera", "Camera": {"MoveSpeed": 4}, "ZoomSpeed": 0.5})");
    source->put("scenes/Fly.json", scene);
    return source;
}

// The content code knows kinds such as DesktopCamera and components such as CamController only
// through this registration, so every folder or check here is given such a registry.
std::shared_ptr<ContentTypes> appTypes() {
    auto types = std::make_shared<ContentTypes>();
    app::registerAppTypes(*types);
    return types;
}

// Each controller names its own object as main camera, but both name the same two assets; that
// overlap is what the sharing test depends on.
const char* kTwoControllers = R"({"objects": [
  {"name": "A", "tag": "MainCamera", "components": [{"type": "Camera"},
    {"type": "CamController", "MainCamera": "A", "DesktopCamera": "cameras/desktop",
     "MobileCamera": "cameras/mobile"}]},
  {"name": "B", "components": [{"type": "Camera"},
    {"type": "CamController", "MainCamera": "B", "DesktopCamera": "cameras/desktop",
     "MobileCamera": "cameras/mobile"}]}
]})";

// Follows the references from the loaded scene down to the records, then reads the values to tell
// given members from defaults.
TEST_F(EngineTest, CameraModeAssetsAreReadOnceAndSharedByEveryControllerThatNamesThem) {
    auto folder =
        std::make_shared<ContentFolder>(engine, appTypes(), cameraContent(kTwoControllers));
    ContentErrors errors;
    ASSERT_TRUE(addContentBuild(folder, errors)) << errors.summary();
    engine.scenes().loadSceneAsync("Fly", LoadSceneMode::Additive);
    // The load is asynchronous, so frames must run before the objects can be found under "Fly/".
    frames(2);
    SceneObject* a = engine.find("Fly/A");
    SceneObject* b = engine.find("Fly/B");
    // Stops before the dereferences below if an object is absent, and prints the content faults
    // that may explain it.
    ASSERT_TRUE(a && b) << errors.summary();
    auto& first = a->require<app::CamController>();
    auto& second = b->require<app::CamController>();
    // Compares addresses, not values: two separate copies with equal speeds would fail.
    EXPECT_EQ(first.MobileCamera.tryGet(), second.MobileCamera.tryGet());
    // The reference must lead to the very record the asset store holds under that name.
    EXPECT_EQ(first.DesktopCamera.tryGet(),
              engine.assets().find<app::DesktopCamera>("cameras/desktop"));
    const app::MobileCamera& mobile = *first.MobileCamera;
    EXPECT_EQ(mobile.Camera.MoveSpeed, 4.0f);
    EXPECT_EQ(mobile.Camera.LookSpeed, 0.0f) << "the record has no defaults of its own";
    // The file gives no PanSpeed, so this is the default of 1, unlike the absent LookSpeed above,
    // which is 0.
    EXPECT_EQ(mobile.PanSpeed, 1.0f);
    EXPECT_EQ(mobile.ZoomSpeed, 0.5f);
    EXPECT_FALSE(mobile.Moving);
    EXPECT_EQ(first.DesktopCamera->Camera.LookSpeed, 2.0f);
}

// Reading goes on after a fault, so one pass reports everything wrong in a record. No scene is
// loaded; the assets are asked for by name.
TEST_F(EngineTest, CameraModeRecordsReportUnknownMembersAndValuesOfTheWrongType) {
    auto source = cameraContent(R"({"objects": []})");
    // Mixes a misspelt member at the top level, another inside Camera, and a string where a number
    // belongs.
    source->put(
        "assets/cameras/bad-desktop.json",
        R"({"kind": "DesktopCamera", "Camera": {"MoveSped": 3, "LookSpeed": "x"}, "Camra": 1})");
    // 1e50 is a valid JSON number but lies beyond the range of a float (about 3.4e38), so it gets
    // a message of its own instead of "expected a number".
    source->put(
        "assets/cameras/bad-mobile.json",
        R"({"kind": "MobileCamera", "Camera": 4, "PanSpeed": true, "ZoomSpeed": 1e50, "name": 3})");
    ContentFolder folder(engine, appTypes(), source);
    ContentErrors errors;
    // Both calls add to the same error list, so their order decides the order of the messages
    // below.
    EXPECT_EQ(folder.asset("cameras/bad-desktop", errors).state, ContentFolder::AssetState::Faulty);
    EXPECT_EQ(folder.asset("cameras/bad-mobile", errors).state, ContentFolder::AssetState::Faulty);
    std::vector<std::string> texts;
    for (const auto& e : errors.list()) texts.push_back(e.text());
    EXPECT_THAT(
        texts, ElementsAre("assets/cameras/bad-desktop.json:1: Camra: DesktopCamera has no member "
                           "\"Camra\"; did you mean \"Camera\"?",
                           "assets/cameras/bad-desktop.json:1: Camera.MoveSped: a CommonCamera has "
                           "no member \"MoveSped\"; did you mean \"MoveSpeed\"?",
                           "assets/cameras/bad-desktop.json:1: Camera.LookSpeed: expected a number",
                           "assets/cameras/bad-mobile.json:1: Camera: expected an object",
                           "assets/cameras/bad-mobile.json:1: PanSpeed: expected a number",
                           "assets/cameras/bad-mobile.json:1: ZoomSpeed: number too large"));
}

// Each component has one fault: CamController lacks DesktopCamera, Portal lacks Destination,
// MouseLook lacks camera, and GravityCamera has a window of 0, below its minimum of 1. The
// references that are given draw no message, and the faults come in component order. The check
// runs without an engine fixture.
TEST(CameraChecks, NameReferencesTheCamerasUseWithoutTestingAndAnEmptyFilterWindow) {
    const auto report = checkContent(appTypes(), cameraContent(R"({"objects": [
  {"name": "Viewer", "components": [{"type": "Camera"},
    {"type": "CamController", "MainCamera": "Viewer", "MobileCamera": "cameras/mobile"},
    {"type": "Portal", "MainCamera": "Viewer", "Source": "Viewer"},
    {"type": "GravityCamera", "target": "Viewer", "filterWindowSize": 0},
    {"type": "MouseLook"}]}
]})"));
    std::vector<std::string> texts;
    for (const auto& e : report.errors.list()) texts.push_back(e.text());
    EXPECT_THAT(texts, ElementsAre(HasSubstr("DesktopCamera: CamController needs a DesktopCamera"),
                                   HasSubstr("Destination: Portal needs a SceneObject"),
                                   HasSubstr("filterWindowSize: GravityCamera averages at least 1"),
                                   HasSubstr("camera: MouseLook needs a SceneObject")));
}

}  // namespace
}  // namespace arl::testing
