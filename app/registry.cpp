#include "app/registry.h"

#include "app/ar/ARManager.h"
#include "app/ar/AR_UI.h"
#include "app/ar/CameraFocusController.h"
#include "app/ar/SceneOrientation.h"
#include "app/ar/ShowLungsDetails.h"
#include "app/ar/VirtualButtonEventHandler.h"
#include "app/audio/SoundManager.h"
#include "app/flow/Beta_SceneManger.h"
#include "app/flow/Bootstrapper.h"
#include "app/flow/ExitApp.h"
#include "app/flow/JSONResponse.h"
#include "app/flow/PrepareVideo.h"
#include "app/flow/Tamrel_SceneManager.h"
#include "app/flow/VideoFinished.h"
#include "app/menu/ClickableImage.h"
#include "app/menu/DelayTransitions.h"
#include "app/menu/HelperHandDummy.h"
#include "app/menu/MenuManager.h"
#include "app/menu/NewMenuManager.h"
#include "app/menu/TopicMenuData.h"
#include "app/menu/swipe_menu.h"

namespace arl::app {

void registerAppTypes(ContentTypes& types) {
    registerPlatformTypes(types);

    ComponentRegistry& c = types.components;
    // Start-up and scene flow.
    c.add<Bootstrapper>();
    c.add<Tamrel_SceneManager>();
    c.add<Beta_SceneManger>();
    c.add<ExitApp>();
    c.add<PrepareVideo>();
    c.add<VideoFinished>();
    c.add<JSONResponse>();
    // Topic catalogue menus.
    c.add<NewMenuManager>();
    c.add<MenuManager>();
    c.add<swipe_menu>();
    c.add<ClickableImage>();
    c.add<DelayTransitions>();
    c.add<HelperHandDummy>();
    // AR scenes.
    c.add<ARManager>();
    c.add<AR_UI>();
    c.add<CameraFocusController>();
    c.add<SceneOrientation>();
    c.add<ShowLungsDetails>();
    c.add<VirtualButtonEventHandler>();
    // Audio.
    c.add<SoundManager>();

    types.assets.add<TopicMenuData>(readTopicMenuData);

    // The carousel snaps between items: one item leaves it nothing to snap between.
    types.checks.forType("swipe_menu", moreThanOneChild("swipe_menu"));
    // Callouts pair each point with a label by index.
    types.checks.forType("CalloutText", listsPairUp("cible", "feature"));
}

void readTopicMenuData(AssetReadContext& ctx) {
    ctx.members({"TopicTitle", "Topics"});
    std::string title;
    if (const ContentNode node = ctx["TopicTitle"]; node.exists())
        title = node.readString().value_or("");
    std::vector<Topic> topics;
    if (const ContentNode list = ctx["Topics"]; list.exists() && list.expectArray()) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const ContentNode entry = list[i];
            if (!entry.expectObject()) continue;
            entry.rejectUnknownMembers({"TopicImage", "TopicName", "Scene"}, "a Topic", "member");
            Topic topic;
            if (const ContentNode image = entry["TopicImage"]; !image.isNull())
                topic.TopicImage = ctx.asset<Sprite>(image);
            if (const ContentNode name = entry["TopicName"]; name.exists())
                topic.TopicName = name.readString().value_or("");
            if (const ContentNode scene = entry["Scene"]; !scene.isNull()) {
                if (auto sceneName = scene.readString()) {
                    ctx.sceneName(scene, *sceneName);
                    topic.Scene = SceneField(*sceneName);
                }
            }
            topics.push_back(std::move(topic));
        }
    }
    ctx.create<TopicMenuData>(std::move(title), std::move(topics));
}

}  // namespace arl::app
