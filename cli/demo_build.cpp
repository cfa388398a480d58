/*
 * Makes two small scenes from code and registers them by name with a SceneManager. Each builder
 * function creates the objects, adds their components and then links them into the component that
 * uses them. The scenes are handed over as callbacks, and the order of the calls gives Startup the
 * first build index.
 */
#include "cli/demo_build.h"

#include <memory>

#include "app/flow/Bootstrapper.h"
#include "app/flow/ExitApp.h"
#include "app/flow/Tamrel_SceneManager.h"
#include "platform/audio/audio_clip.h"
#include "platform/loop/engine.h"

namespace arl::cli {

namespace {

bool buildStartup(Scene& scene) {
    SceneObject& canvas = scene.createObject("Canvas");
    SceneObject& mask = scene.createObject("LoadingMask", &canvas);
    Image& maskImage = mask.addComponent<Image>();
    maskImage.setFillAmount(0.0f);
    SceneObject& loader = scene.createObject("Loader");
    auto& bootstrapper = loader.addComponent<app::Bootstrapper>();
    bootstrapper.loadingMask = maskImage;
    return true;
}

// The image and the button sit on the same object, and the button gets that image as its target
// graphic.
Button& addButton(Scene& scene, const char* name, SceneObject& parent) {
    SceneObject& object = scene.createObject(name, &parent);
    Image& look = object.addComponent<Image>();
    Button& button = object.addComponent<Button>();
    button.setTargetGraphic(&look);
    return button;
}

// The audio source is given a bare pointer to the clip, so the caller must keep the clip alive for
// as long as the scene may play it.
bool buildMainScene(Scene& scene, AudioClip& backgroundMusic) {
    SceneObject& canvas = scene.createObject("Canvas");
    SceneObject& languages = scene.createObject("LanguagePanel", &canvas);
    Button& arabic = addButton(scene, "Arabic", languages);
    Button& english = addButton(scene, "English", languages);
    Button& french = addButton(scene, "French", languages);

    Button& music = addButton(scene, "MusicToggle", canvas);
    // A child of the button's own object, so it goes wherever the button goes.
    SceneObject& mutedLook = scene.createObject("MutedLook", &music.object());
    mutedLook.addComponent<Image>();
    mutedLook.setActive(false);
    Button& back = addButton(scene, "Return", canvas);
    Button& quit = addButton(scene, "Quit", canvas);

    SceneObject& holder = scene.createObject("ProgressBarHolder", &canvas);
    // The bar hangs below the holder, so switching the holder off hides both with one call.
    holder.setActive(false);
    SceneObject& bar = scene.createObject("ProgressBar", &holder);
    Image& barImage = bar.addComponent<Image>();
    barImage.setFillAmount(0.0f);

    SceneObject& audio = scene.createObject("BackgroundMusic");
    AudioSource& musicSource = audio.addComponent<AudioSource>();
    musicSource.setClip(&backgroundMusic);
    musicSource.setLoop(true);

    // Made after the controls, since the fields below refer to them.
    SceneObject& managerObject = scene.createObject("SceneManager");
    auto& manager = managerObject.addComponent<app::Tamrel_SceneManager>();
    manager.arabicLangugeButton = arabic;
    manager.englishLangugeButton = english;
    manager.frenshLangugeButton = french;
    manager.mainMenu = languages;
    manager.backgroundMusic = musicSource;
    manager.toggleMusic = music;
    manager.returnButton = back;
    manager.progressBarHolder = holder;
    manager.progressBar = barImage;

    auto& exit = managerObject.addComponent<app::ExitApp>();
    // The handler is named as text, so renaming the method means changing this string too; the
    // compiler will not notice a mismatch.
    quit.onClick().addPersistent(exit, "OnClickExitApp");
    return true;
}

}  // namespace

void addDemoBuild(SceneManager& scenes) {
    scenes.addToBuild("Startup", [](Scene& s, std::string&) { return buildStartup(s); });
    // The build keeps its clips, as a project keeps its assets.
    auto music = std::make_shared<AudioClip>("background-music", 180.0);
    // The callback's own copy of the shared pointer keeps the clip alive after this function
    // returns.
    scenes.addToBuild(
        "Scene1", [music](Scene& s, std::string&) { return buildMainScene(s, *music); }, 30);
}

}  // namespace arl::cli
