#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/menu/TopicMenuData.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/scenes/scene_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_view.h"

namespace arl::app {

// The older topic menu, kept for the scenes built with it: a plain vertical list without
// the carousel. Every openable item is clickable at once; a click flies the list out and
// opens the topic's scene on top of the main scene. The title graphic, the back control
// and a glass panel scale out and back in with the list.
//
// `delay` is both the stagger clock and the busy signal: clicks and back requests only
// shrink the title, the back control and the panel unless it is exactly 0.7.
class MenuManager : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "MenuManager";

    // The fly-out unit: items leave to local x = 2 × Position.
    std::int32_t Position = 519;
    // One list item: the thumbnail image and the button are both on its root.
    Ref<SceneObject> TopicItem;
    Ref<Image> TopicTitle;
    Ref<SceneObject> retourBtn;
    Ref<Image> glassPanel;
    // The loading indicator; it pulses until the first topic scene has loaded.
    Ref<SceneObject> LoadingText;
    // The list container with its vertical layout group.
    Ref<SceneObject> VerticalLayout;
    Ref<ScrollView> scroll;
    float delay = 0.7f;
    Ref<Canvas> Menu;
    Ref<SceneObject> TopicCanvas;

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
    // The back request.
    void retour();
    void ExitApplication();

    // The items of the current catalogue, in catalogue order (not screen order).
    const std::vector<Ref<SceneObject>>& topicList() const { return TopicList; }

private:
    Routine AllowClick();
    Routine LoadScene(SceneField scene);
    void SceneHdri(Scene& scene, LoadSceneMode ldm);
    void OnSceneUnloaded(Scene& current);
    Routine ReturnToTopicMenu();

    void shrinkFrame(float panelDuration);
    void subscribeSceneLoaded();
    void subscribeSceneUnloaded();
    // A topic scene that cannot be loaded: the menu comes back as after an unload.
    void recoverFromFailedLoad(const std::string& sceneName);

    // Working reference: the thumbnail of the item built last.
    Ref<Image> thumbnail;
    std::vector<Ref<SceneObject>> TopicList;
};

}  // namespace arl::app
