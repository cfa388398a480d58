#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/menu/TopicMenuData.h"
#include "app/menu/swipe_menu.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/scenes/scene_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"

namespace arl::app {

// The topic menu of the main scene: lists a catalogue's topics under the carousel, opens
// the picked topic's scene on top of the main scene behind a progress bar, and comes back
// when a scene is unloaded. The main scene stays loaded all the while.
class NewMenuManager : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "NewMenuManager";

    // One list item: a root with a button; its first child carries the thumbnail image.
    Ref<SceneObject> TopicItem;
    Ref<Text> TopicTitle;
    // The back control: hidden while a topic opens.
    Ref<SceneObject> retourBtn;
    // The loading indicator; the image on its child at index 1 is the progress bar.
    Ref<SceneObject> LoadingText;
    // The list container: the items are its children. It carries a vertical layout group
    // and the carousel.
    Ref<SceneObject> VerticalLayout;
    Ref<ScrollView> PagesScroll;
    // The stagger clock: the duration of the next item's transition.
    float delay = 0.7f;
    Ref<Canvas> Menu;
    Ref<SceneObject> TopicCanvas;
    Ref<swipe_menu> Swipe_Menu;
    Ref<AudioSource> clicksound;
    Ref<AudioSource> backgroundMusic;

    void Awake() override;
    void Start() override;
    void describe(Reflector& r) override;

    // Rebuilds the list from a catalogue. Bindings pass the catalogue's asset path.
    void ShowMyData(const TopicMenuData& topicMenuData);
    void ShowMyData(const std::string& assetPath);
    void ShowTopics();
    void AdjustTopicToStartPoint();
    void ClickTopic(const SceneField& scenename);
    void ReturnFromARScene();
    Routine TransitionIn();
    void ExitApp();

    // The items of the current catalogue, in catalogue order.
    const std::vector<Ref<SceneObject>>& topicList() const { return TopicList; }

private:
    // What an item's click handler knows; the book-opened handler is made on the first
    // click and reused after.
    struct ItemClick {
        Ref<SceneObject> item;
        Topic topic;
        std::function<void()> bookOpened;
    };

    void ClickItem(ItemClick& click);
    Routine AllowClick();
    Routine LoadScene(SceneField scene);
    void SceneHdri(Scene& scene, LoadSceneMode ldm);
    void OnSceneUnloaded(Scene& current);
    Routine ReturnToTopicMenu();

    // A topic scene that cannot be loaded: the menu comes back as after an unload.
    void recoverFromFailedLoad(const std::string& sceneName);
    Image& progressBar() const;

    // Working reference: the thumbnail of the item built last.
    Ref<Image> thumbnail;
    std::vector<Ref<SceneObject>> TopicList;
    // The shown catalogue's own entries (assets live as long as the engine).
    const std::vector<Topic>* topics = nullptr;
    // Set when a topic load fails; a failure inside ClickTopic keeps it from subscribing.
    bool loadRefused_ = false;
};

}  // namespace arl::app
