#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_fixture.h"
#include "platform/transition/transitions.h"

namespace arl::testing {
namespace {

// The whole road of a visit through the topic menu, with the real carousel: a main scene
// built as authored, two catalogues and two lesson scenes in the build.
class MenuCycle : public NewMenuFixture {
protected:
    // A lesson loads in a second at the menu's below-normal priority.
    static constexpr int kLoadFrames = 30;

    MenuCycle() {
        engine.scenes().addToBuild(
            "Scene1", [this](Scene& s, std::string&) { return build(s); }, 0);
        engine.scenes().addToBuild(
            "Lesson",
            [](Scene& s, std::string&) {
                s.createObject("Earth");
                return true;
            },
            kLoadFrames);
        engine.scenes().addToBuild("Lab", nullptr, kLoadFrames);
        catalogue("catalogues/physics", "Physics", {"Lesson", ""});
        catalogue("catalogues/chemistry", "Chemistry", {"Lab", "Lesson"});
        makeTemplate();
        engine.scenes().openFirstScene(0);
    }

    void catalogue(const std::string& path, const std::string& titleText,
                   const std::vector<std::string>& scenes) {
        addCatalogue(path, titleText, numbered(titleText, scenes.size()), scenes);
    }

    bool build(Scene& s) {
        buildMenu(s);
        carousel->BookOpening.addListener([this] { ++bookOpenings; });
        return true;
    }

    SceneObject& listed(std::size_t i) { return manager->topicList()[i].get(); }

    int bookOpenings = 0;
};

TEST_F(MenuCycle, ShowSlideInOpenLoadShowUnloadAndBackWithMusic) {
    engine.step(kFrame);              // Start
    EXPECT_TRUE(music->isPlaying());  // plays on awake, as authored
    Scene& main = *engine.scenes().sceneByName("Scene1");

    struct Visit {
        const char* catalogue;
        const char* title;
        const char* scene;
        float slideIn;  // AllowClick's wait: the clock after the slides are staggered
    };
    // The second catalogue replaces the first one's items, so its clock starts at 0.3.
    for (const Visit& visit : {Visit{"catalogues/physics", "Physics", "Lesson", 0.9f},
                               Visit{"catalogues/chemistry", "Chemistry", "Lab", 0.5f}}) {
        SCOPED_TRACE(visit.scene);
        // Show, then slide in.
        manager->invokeMethod("ShowMyData", Argument{std::string(visit.catalogue)});
        EXPECT_EQ(title->text(), visit.title);
        ASSERT_EQ(list->childCount(), 2u);
        manager->invokeMethod("ShowTopics", {});
        EXPECT_NEAR(manager->delay, visit.slideIn, 1e-5f);
        seconds(visit.slideIn - 0.05f);
        EXPECT_FLOAT_EQ(listed(0).transform().localPosition().x, 347.1f);
        EXPECT_NEAR(manager->delay, visit.slideIn, 1e-5f);
        seconds(0.1f);
        EXPECT_TRUE(layout->enabled());
        EXPECT_TRUE(pages->enabled());
        EXPECT_FLOAT_EQ(manager->delay, 0.7f);

        // The carousel has centred the first item: only it takes clicks.
        Button& open = *listed(0).getComponent<Button>();
        Button& other = *listed(1).getComponent<Button>();
        EXPECT_FALSE(other.click());
        ASSERT_TRUE(open.click());
        EXPECT_TRUE(clicksound->isPlaying());
        EXPECT_FALSE(back->activeSelf());

        // The book rises for 2 s, then zooms and fades for 1 s; then the load begins.
        const int openingsBefore = bookOpenings;
        seconds(2.9f);
        EXPECT_EQ(bookOpenings, openingsBefore + 1);
        EXPECT_FALSE(loading->activeSelf());
        EXPECT_TRUE(music->isPlaying());
        seconds(0.2f);
        EXPECT_TRUE(loading->activeSelf());
        EXPECT_FALSE(music->isPlaying());
        EXPECT_LT(bar->fillAmount(), 1.0f);

        // Topic shown: the menu hides and the lesson is the active scene over the main one.
        seconds(1.0f);
        Scene* lesson = engine.scenes().sceneByName(visit.scene);
        ASSERT_NE(lesson, nullptr);
        EXPECT_EQ(engine.scenes().activeScene(), lesson);
        EXPECT_EQ(engine.scenes().sceneByName("Scene1"), &main);
        EXPECT_FALSE(menu->enabled());
        EXPECT_FALSE(topicCanvas->activeSelf());
        EXPECT_FALSE(loading->activeSelf());
        EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
        EXPECT_FALSE(music->isPlaying());
        // Only this visit's topic was loaded.
        EXPECT_EQ(engine.scenes().loadedScenes().size(), 2u);

        // Unload: the menu comes back with its music 0.2 s later.
        engine.scenes().unloadSceneAsync(*lesson);
        seconds(0.15f);
        EXPECT_TRUE(loading->activeSelf());
        EXPECT_FALSE(music->isPlaying());
        seconds(0.1f);
        EXPECT_TRUE(menu->enabled());
        EXPECT_TRUE(topicCanvas->activeSelf());
        EXPECT_FALSE(loading->activeSelf());
        EXPECT_TRUE(back->activeSelf());
        EXPECT_TRUE(music->isPlaying());
        EXPECT_TRUE(pages->enabled());
        EXPECT_EQ(carousel->BookOpened.runtimeListenerCount(), 0u);
        EXPECT_EQ(engine.scenes().activeScene(), &main);

        // The authored trigger grows the list back in.
        manager->invokeMethod("ReturnFromARScene", {});
        EXPECT_TRUE(engine.transitions().isRunning(listed(1), TransitionProperty::ScaleXY));
        seconds(1.0f);
        EXPECT_EQ(title->transform().localScale(), glm::vec3(1.0f, 1.0f, 0.0f));
        seconds(1.0f);  // the carousel's closing animation ends
    }
    EXPECT_EQ(engine.scenes().backgroundLoadingPriority(), LoadingPriority::BelowNormal);
}

}  // namespace
}  // namespace arl::testing
