#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/menu/NewMenuManager.h"
#include "app/menu/TopicMenuData.h"
#include "app/menu/swipe_menu.h"
#include "platform/assets/asset_store.h"
#include "platform/audio/audio_clip.h"
#include "platform/transition/transitions.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/sprite.h"
#include "platform/ui/vertical_layout_group.h"
#include "support/engine_fixture.h"

namespace arl::testing {

// Picture names "<prefix>0", "<prefix>1", ...
inline std::vector<std::string> numbered(const std::string& prefix, std::size_t count) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < count; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

// An engine for a topic menu's main scene, the parts both menus are authored with, and
// what the menu tests look at and step. `Title` is the title's component.
template <class Manager, class Title>
class MenuFixture : public ::testing::Test {
protected:
    MenuFixture() { engine.log().keepInMemory(); }

    // No callback failed along the way.
    void TearDown() override { EXPECT_THAT(engine.log().errors(), ::testing::IsEmpty()); }

    // A scene in the build that cannot be made.
    void addBrokenScene(const std::string& name) {
        engine.scenes().addToBuild(name, [](Scene&, std::string& error) {
            error = "its file is damaged";
            return false;
        });
    }

    // A catalogue asset at `path`: entry i shows the picture named `pictures[i]` and opens
    // `scenes[i]` ("" for none).
    const app::TopicMenuData& addCatalogue(const std::string& path, const std::string& titleText,
                                           const std::vector<std::string>& pictures,
                                           const std::vector<std::string>& scenes) {
        std::vector<app::Topic> topics;
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            app::Topic t;
            t.TopicImage = &engine.assets().add<Sprite>(path + "/" + std::to_string(i), pictures[i],
                                                        glm::vec4(0, 0, 64, 64));
            t.TopicName = "entry " + std::to_string(i);
            t.Scene = app::SceneField(scenes[i]);
            topics.push_back(std::move(t));
        }
        return engine.assets().add<app::TopicMenuData>(path, titleText, std::move(topics));
    }

    // A canvas with the topic screen, its title and its back control. Returns the canvas.
    SceneObject& buildTopicScreen(Scene& s) {
        SceneObject& canvasObject = s.createObject("Canvas");
        menu = &canvasObject.addComponent<Canvas>();
        topicCanvas = &s.createObject("TopicCanvas", &canvasObject);
        title = &s.createObject("Title", topicCanvas).template addComponent<Title>();
        back = &s.createObject("Back", topicCanvas);
        back->addComponent<Button>();
        return canvasObject;
    }

    // A scroll view on the topic screen with the list container, both `size` pixels.
    ScrollView& buildList(Scene& s, const std::string& scrollName, glm::vec2 size) {
        SceneObject& scrollObject = s.createObject(scrollName, topicCanvas);
        RectTransform::of(scrollObject).setSize(size);
        ScrollView& scroll = scrollObject.addComponent<ScrollView>();
        list = &s.createObject("VerticalLayout", &scrollObject);
        RectTransform::of(*list).setSize(size);
        layout = &list->addComponent<VerticalLayoutGroup>();
        layout->setEnabled(false);  // transitions move the items until AllowClick
        return scroll;
    }

    // The fields both menus have under the same names.
    void wireManager() {
        manager->TopicItem = *item;
        manager->TopicTitle = *title;
        manager->retourBtn = *back;
        manager->LoadingText = *loading;
        manager->VerticalLayout = *list;
        manager->Menu = *menu;
        manager->TopicCanvas = *topicCanvas;
    }

    std::vector<SceneObject*> items() const {
        std::vector<SceneObject*> out;
        for (const auto& i : manager->topicList()) out.push_back(&i.get());
        return out;
    }

    // For each object, the time from now at which its transition of `property` ends,
    // stepping frames of `dt`; -1 for one that runs no such transition now.
    std::vector<float> transitionEnds(const std::vector<SceneObject*>& objects,
                                      TransitionProperty property, float dt = 0.01f) {
        std::vector<float> ends(objects.size(), -1.0f);
        std::vector<bool> running(objects.size());
        for (std::size_t i = 0; i < objects.size(); ++i)
            running[i] = engine.transitions().isRunning(*objects[i], property);
        for (int frame = 1; frame <= 500; ++frame) {
            engine.step(dt);
            bool any = false;
            for (std::size_t i = 0; i < objects.size(); ++i) {
                if (!running[i]) continue;
                if (engine.transitions().isRunning(*objects[i], property)) {
                    any = true;
                } else {
                    running[i] = false;
                    ends[i] = static_cast<float>(frame) * dt;
                }
            }
            if (!any) break;
        }
        return ends;
    }

    void seconds(float s, float dt = kFrame) {
        const int n = static_cast<int>(s / dt + 0.5f);
        for (int i = 0; i < n; ++i) engine.step(dt);
    }
    bool isLoaded(const std::string& name) { return engine.scenes().sceneByName(name) != nullptr; }
    int logCount(const std::string& line) {
        const auto m = engine.log().messages();
        return static_cast<int>(std::count(m.begin(), m.end(), line));
    }

    Engine engine;
    // The item template.
    SceneObject* item = nullptr;
    Canvas* menu = nullptr;
    SceneObject* topicCanvas = nullptr;
    Title* title = nullptr;
    SceneObject* back = nullptr;
    SceneObject* list = nullptr;
    VerticalLayoutGroup* layout = nullptr;
    SceneObject* loading = nullptr;
    Manager* manager = nullptr;
};

// The main scene's topic menu with the carousel, as authored: a canvas with the topic
// screen, the title, the back control, the scroll view with the carousel list, the loading
// indicator with its bar, the two sounds and the manager.
class NewMenuFixture : public MenuFixture<app::NewMenuManager, Text> {
protected:
    // A root with an image and a button; its first child carries the thumbnail.
    void makeTemplate() {
        item = &engine.templates().createObject("TopicItem");
        RectTransform::of(*item).setSize({300.0f, 200.0f});
        item->addComponent<Image>();
        item->addComponent<Button>();
        SceneObject& picture = engine.templates().createObject("Picture", item);
        RectTransform::of(picture).setSize({300.0f, 200.0f});
        picture.addComponent<Image>();
    }

    void buildMenu(Scene& s) {
        SceneObject& canvasObject = buildTopicScreen(s);
        pages = &buildList(s, "PagesScroll", {1080.0f, 600.0f});
        list->addComponent<CanvasGroup>();
        carousel = &list->addComponent<app::swipe_menu>();
        SceneObject& barObject = s.createObject("Scrollbar", topicCanvas);
        scrollbar = &barObject.addComponent<Scrollbar>();
        pages->setContent(&RectTransform::of(*list));
        pages->setHorizontal(true);
        pages->setVertical(false);
        pages->setHorizontalScrollbar(scrollbar);
        carousel->scrollbar = barObject;
        carousel->scrollRect = *pages;

        loading = &s.createObject("LoadingText", &canvasObject);
        s.createObject("Label", loading);
        bar = &s.createObject("Bar", loading).addComponent<Image>();
        loading->setActive(false);

        clicksound = &s.createObject("ClickSound").addComponent<AudioSource>();
        clicksound->setPlayOnAwake(false);
        clicksound->setClip(&engine.assets().add<AudioClip>("clips/click", "click", 0.3));
        music = &s.createObject("Music").addComponent<AudioSource>();
        music->setLoop(true);
        music->setClip(&engine.assets().add<AudioClip>("clips/music", "music", 90.0));

        manager = &s.createObject("Manager").addComponent<app::NewMenuManager>();
        wireManager();
        manager->PagesScroll = *pages;
        manager->Swipe_Menu = *carousel;
        manager->clicksound = *clicksound;
        manager->backgroundMusic = *music;
    }

    ScrollView* pages = nullptr;
    Scrollbar* scrollbar = nullptr;
    app::swipe_menu* carousel = nullptr;
    Image* bar = nullptr;
    AudioSource* clicksound = nullptr;
    AudioSource* music = nullptr;
};

}  // namespace arl::testing
