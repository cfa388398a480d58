/*
 * Opens one scene of the demo content in a headless engine and steps it until it has settled,
 * ready for a benchmark to time further frames.
 */
#include "bench/demo_scene.h"

#include <memory>

#include "app/registry.h"
#include "platform/content/content_folder.h"
#include "platform/content/content_source.h"
#include "platform/content/content_types.h"
#include "platform/device/application.h"
#include "platform/scenes/scene_manager.h"

namespace bench {

DemoScene::DemoScene(const std::string& name, int screenWidth, int screenHeight)
    : width(screenWidth), height(screenHeight) {
    auto types = std::make_shared<arl::ContentTypes>();
    arl::app::registerAppTypes(*types);
    auto folder = std::make_shared<arl::ContentFolder>(
        engine, types, std::make_shared<arl::FolderSource>(ARL_SOURCE_DIR "/content"));
    arl::ContentErrors errors;
    // A build that fails to load skips opening the scene. The frames below run either way, so
    // callers must test `opened`.
    opened = arl::addContentBuild(folder, errors) &&
             engine.scenes().openFirstScene(engine.scenes().buildIndexOf(name));
    engine.application().setScreenSize(width, height);
    // 60 frames of 1/60 s make the one second of settling.
    for (int i = 0; i < 60; ++i) frame();
}

const arl::FrameDescription& DemoScene::describe() {
    // The same member is refilled on each call, so a reference returned earlier shows the newest
    // frame.
    arl::describeFrame(engine.draws(), width, height, description);
    return description;
}

}  // namespace bench
