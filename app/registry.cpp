/*
 * Fills a ContentTypes with what content may name and with the rules that check it.
 * registerAppTypes adds the platform's types, then the app's components, then the record assets
 * with their readers, and last the check rules, most of which come from three helpers split by
 * area. The rules are stored here and run later, when a check hands them a component and a
 * CheckContext to report into. Many of them guard references that component code uses without
 * testing, so that an unset one shows up as a content problem.
 */
#include "app/registry.h"

#include <fmt/format.h>

#include "app/ar/ARManager.h"
#include "app/ar/AR_UI.h"
#include "app/ar/CameraFocusController.h"
#include "app/ar/SceneOrientation.h"
#include "app/ar/ShowLungsDetails.h"
#include "app/ar/VirtualButtonEventHandler.h"
#include "app/audio/SoundManager.h"
#include "app/cameras/CamController.h"
#include "app/cameras/DesktopCamera.h"
#include "app/cameras/GravityCamera.h"
#include "app/cameras/MobileCamera.h"
#include "app/cameras/MouseLook.h"
#include "app/cameras/MoveCamera.h"
#include "app/cameras/Portal.h"
#include "app/devscenes/BuildAssetBundlesExample.h"
#include "app/devscenes/JobRender.h"
#include "app/devscenes/Move.h"
#include "app/devscenes/NewBehaviourScript.h"
#include "app/devscenes/Print.h"
#include "app/devscenes/Shoot.h"
#include "app/devscenes/TestCharacter.h"
#include "app/devscenes/handler.h"
#include "app/devscenes/jobvemmo.h"
#include "app/flow/Beta_SceneManger.h"
#include "app/flow/Bootstrapper.h"
#include "app/flow/ExitApp.h"
#include "app/flow/JSONResponse.h"
#include "app/flow/PrepareVideo.h"
#include "app/flow/Tamrel_SceneManager.h"
#include "app/flow/VideoFinished.h"
#include "app/lessons/BoatController.h"
#include "app/lessons/CalloutText.h"
#include "app/lessons/DissolveObject.h"
#include "app/lessons/EarthRotator.h"
#include "app/lessons/Electricflow.h"
#include "app/lessons/GpsLocation.h"
#include "app/lessons/GpsNavigation.h"
#include "app/lessons/Metro_Controller.h"
#include "app/lessons/MoonSystem.h"
#include "app/lessons/PhoneCall.h"
#include "app/lessons/RotateTextureOffset.h"
#include "app/lessons/Texturedraw.h"
#include "app/lessons/Thermometer.h"
#include "app/lessons/legend_text.h"
#include "app/lessons/legend_text_multiple.h"
#include "app/lessons/nightCycle.h"
#include "app/lessons/nightCycle_va.h"
#include "app/menu/ClickableImage.h"
#include "app/menu/DelayTransitions.h"
#include "app/menu/HelperHandDummy.h"
#include "app/menu/MenuManager.h"
#include "app/menu/NewMenuManager.h"
#include "app/menu/TopicMenuData.h"
#include "app/menu/swipe_menu.h"
#include "platform/core/scene_object.h"
#include "platform/render/renderer.h"

namespace arl::app {

namespace {

// A reference the component uses without testing it: unset, the camera fails every frame.
void mustBeSet(CheckContext& check, const RefBase& ref) {
    // Gives no result, so a rule can call it several times in a row: a Portal with neither Source
    // nor Destination set gets two problems, one on each field. The text is put together from the
    // component's type name and the kind the reference points at, so one helper serves all the
    // classes below.
    if (!ref.isSet())
        check.problem(ref.field(),
                      fmt::format("{} needs a {}", check.component().typeName(), ref.targetKind()));
}

// A component that draws through the renderer of its own object.
void needsRenderer(CheckContext& check) {
    // The component comes from the context as a plain Component, which is enough for a rule
    // attached by type name that reads no fields of the class.
    const Component& c = check.component();
    if (!c.object().getComponent<Renderer>())
        check.problem(fmt::format("{} needs a Renderer on its object", c.typeName()));
}

// Each rule is a lambda that captures nothing and receives the component as its own class, so it
// can name the fields directly. A reference added to one of these cameras and used without a test
// needs its own line here.
void addCameraChecks(CheckRules& checks) {
    checks.forClass<CamController>([](CamController& cam, CheckContext& check) {
        mustBeSet(check, cam.MainCamera);
        // The device kind is the program's choice: either mode may be asked for.
        mustBeSet(check, cam.DesktopCamera);
        mustBeSet(check, cam.MobileCamera);
    });
    checks.forClass<Portal>([](Portal& portal, CheckContext& check) {
        mustBeSet(check, portal.MainCamera);
        mustBeSet(check, portal.Source);
        mustBeSet(check, portal.Destination);
    });
    checks.forClass<GravityCamera>([](GravityCamera& gravity, CheckContext& check) {
        mustBeSet(check, gravity.target);
        // An average over no readings has no value, so 0 is reported, while 1 passes and simply
        // uses the latest reading alone.
        if (gravity.filterWindowSize < 1)
            check.problem("filterWindowSize", "GravityCamera averages at least 1 reading");
    });
    checks.forClass<MouseLook>(
        [](MouseLook& look, CheckContext& check) { mustBeSet(check, look.camera); });
}

// The lessons use their references and the renderer of their own object without testing.
void addLessonChecks(CheckRules& checks) {
    checks.forClass<Thermometer>([](Thermometer& thermometer, CheckContext& check) {
        mustBeSet(check, thermometer.mercry);
    });
    checks.forClass<EarthCycle>(
        [](EarthCycle& cycle, CheckContext& check) { mustBeSet(check, cycle.earth); });
    // These six classes share one requirement and no field has to be read for it, so they are
    // listed by name and given the same rule. A lesson that starts to draw through the renderer of
    // its own object belongs in this list too.
    for (std::string_view type :
         {MoonSystem::kTypeName, nightCycle::kTypeName, nightCycle_va::kTypeName,
          RotateTextureOffset::kTypeName, DissolveObject::kTypeName, Texturedraw::kTypeName})
        checks.forType(std::string(type), needsRenderer);
}

// The developer test behaviours use their references without testing.
void addDevSceneChecks(CheckRules& checks) {
    checks.forClass<TestCharacter>([](TestCharacter& character, CheckContext& check) {
        mustBeSet(check, character._agent);
        mustBeSet(check, character.joystick);
    });
    checks.forClass<Shoot>(
        [](Shoot& shoot, CheckContext& check) { mustBeSet(check, shoot.bulletHole); });
    // The instanced draw uses both.
    checks.forClass<JobRender>([](JobRender& render, CheckContext& check) {
        mustBeSet(check, render.mesh);
        mustBeSet(check, render.mat);
    });
}

// An asset that is a record itself: read into a new one, kept when sound.
template <class T>
void readRecordAsset(AssetReadContext& ctx) {
    // The record is filled while this function still owns it; keep then takes ownership, so
    // nothing may use `asset` after that call. Neither step is tested here: whether the record was
    // read soundly is left to the context, which saw both.
    auto asset = std::make_unique<T>();
    ctx.read(*asset);
    ctx.keep(std::move(asset));
}

}  // namespace

void registerAppTypes(ContentTypes& types) {
    registerPlatformTypes(types);

    // A reference, so each add below lands in the caller's registry; a copy would be lost on
    // return.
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
    // Lesson interactions: animated switches.
    c.add<Electricflow>();
    c.add<BoatController>();
    c.add<Metro_Controller>();
    // Viewing cameras.
    c.add<CamController>();
    c.add<GravityCamera>();
    c.add<Portal>();
    c.add<MoveCamera>();
    c.add<MouseLook>();
    // Lesson interactions.
    c.add<Thermometer>();
    c.add<EarthRotator>();
    c.add<MoonSystem>();
    c.add<nightCycle>();
    c.add<nightCycle_va>();
    c.add<RotateTextureOffset>();
    c.add<DissolveObject>();
    c.add<Texturedraw>();
    c.add<CalloutText>();
    c.add<legend_text>();
    c.add<legend_text_multiple>();
    c.add<GpsLocation>();
    c.add<GpsNavigation>();
    c.add<PhoneCall>();
    // Developer test scenes.
    c.add<TestCharacter>();
    c.add<Move>();
    c.add<Shoot>();
    c.add<Print>();
    c.add<handler>();
    c.add<NewBehaviourScript>();
    c.add<BuildAssetBundlesExample>();
    // Developer test scenes: worker-thread jobs.
    c.add<JobRender>();
    c.add<jobvemmo>();

    // Each asset type gets its own instance of the reader template, which fixes the class that is
    // created for it. The two camera modes are assets and not components, which is why they are
    // registered here and not beside CamController.
    types.assets.add<TopicMenuData>(readRecordAsset<TopicMenuData>);
    types.assets.add<DesktopCamera>(readRecordAsset<DesktopCamera>);
    types.assets.add<MobileCamera>(readRecordAsset<MobileCamera>);

    // The carousel snaps between items: one item leaves it nothing to snap between.
    types.checks.forType("swipe_menu", moreThanOneChild("swipe_menu"));
    // Callouts pair each point with a label by index.
    types.checks.forType("CalloutText", listsPairUp("cible", "feature"));
    // The two rules above go by type name and use general helpers for children and paired lists;
    // most of the rules added from here on need the component as its own class to reach its
    // fields.
    addCameraChecks(types.checks);
    addLessonChecks(types.checks);
    addDevSceneChecks(types.checks);
}

}  // namespace arl::app
