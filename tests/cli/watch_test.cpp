/*
 * Checks watches: short expressions such as "Bar:Image.fillAmount" that read one value out of a
 * running engine as text. Parsing turns an expression into a Watch and, when it is given the
 * component classes, refuses names they do not have. Reading looks the value up afresh and answers
 * with a bracketed reason when something is missing. On top of that a watch reports only changes,
 * remembers whether it ever found a value and, if not, explains what may have been meant. The
 * tests build small scenes, read watches against them and compare the text exactly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "app/cameras/CamController.h"
#include "app/cameras/GravityCamera.h"
#include "app/cameras/MobileCamera.h"
#include "app/devscenes/Print.h"
#include "app/registry.h"
#include "cli/watch.h"
#include "platform/audio/audio_source.h"
#include "platform/content/content_types.h"
#include "platform/core/scene_object.h"
#include "platform/device/location_service.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/joystick.h"
#include "platform/video/video_clip.h"
#include "platform/video/video_player.h"
#include "support/animator_fixture.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

using cli::Watch;
using cli::WatchStyle;

// Parses without the component classes, so only the form of the expression is checked. A misspelt
// component or field gets through here and shows up when the watch is read, which several tests
// rely on.
Watch watch(std::string_view expression) {
    std::string error;
    auto w = Watch::parse(expression, error);
    EXPECT_TRUE(w.has_value()) << error;
    return *w;
}

// A path works with or without the scene's name in front. The bar itself is active, but
// activeInHierarchy is False because its parent is switched off.
TEST_F(EngineTest, WatchesReadObjectsFieldsAndState) {
    SceneObject& panel = object("Canvas");
    SceneObject& bar = object("Bar", &panel);
    bar.addComponent<Image>().setFillAmount(0.25f);
    panel.setActive(false);  // inactive objects are still watched

    AudioClip clip("music", 10.0);
    auto& music = object("Music").addComponent<AudioSource>();
    music.setClip(&clip);
    music.play();
    Material glow("Glow");
    glow.setFloat("_CutoffHeight", 0.5f);
    auto& renderer = object("Model").addComponent<MeshRenderer>();
    renderer.setSharedMaterial(&glow);

    struct Case {
        const char* expression;
        const char* value;
    };
    // The last four cases are things that do not exist. Each reads as text naming the part that is
    // missing, be it the object, the component, the field or the material property, and none of
    // them is an error.
    for (const Case& c : {
             Case{"Canvas.active", "False"},
             Case{"Test/Canvas/Bar.activeInHierarchy", "False"},
             Case{"Canvas/Bar:Image.fillAmount", "0.25"},
             Case{"Canvas/Bar.position", "(0.00, 0.00, 0.00)"},
             Case{"Music:AudioSource.playing", "True"},
             Case{"Music:AudioSource.clip", "AudioClip"},
             Case{"Model:MeshRenderer.material._CutoffHeight", "0.5"},
             Case{"Model:MeshRenderer.material._Color", "(no property '_Color')"},
             Case{"Nowhere.active", "(no object)"},
             Case{"Music:Image.fillAmount", "(no Image)"},
             Case{"Music:AudioSource.volume", "(no field 'volume')"},
         })
        EXPECT_EQ(watch(c.expression).read(engine), c.value) << c.expression;
}

TEST_F(EngineTest, AWatchReportsOnlyChanges) {
    auto& image = object("Bar").addComponent<Image>();
    Watch w = watch("Bar:Image.fillAmount");
    // The first call has nothing to compare with, so it reports the value as it stands, here the
    // image's initial fill of 1. The second call finds the same text and returns nothing.
    EXPECT_EQ(w.changed(engine), "1");
    EXPECT_EQ(w.changed(engine), std::nullopt);
    image.setFillAmount(0.5f);
    EXPECT_EQ(w.changed(engine), "0.5");
}

TEST_F(EngineTest, WatchesReadStateThatIsNoField) {
    SceneObject& canvas = object("Canvas");
    canvas.addComponent<Canvas>().setEnabled(false);
    VideoClip intro("intro", 12.0);
    auto& player = object("Intro").addComponent<VideoPlayer>();
    player.setClip(&intro);
    player.play();
    AudioClip clip("music", 10.0);
    auto& music = object("Music").addComponent<AudioSource>();
    music.setClip(&clip);
    frames(1);
    // The style's first member asks for full precision, and the second gives an asset's name. Only
    // this clip gets one, so it prints as "audio/music (AudioClip)"; without a name the class
    // alone would be printed.
    const WatchStyle named{false, [&](const EngineObject& asset) {
                               return &asset == &clip ? std::string("audio/music") : "";
                           }};
    struct Case {
        const char* expression;
        const char* value;
    };
    // The video was told to play and the music was not, so the two "playing" cases show both
    // values of that state.
    for (const Case& c : {
             Case{"Canvas:Canvas.enabled", "False"},
             Case{"Music:AudioSource.enabled", "True"},
             Case{"Intro:VideoPlayer.playing", "True"},
             Case{"Music:AudioSource.playing", "False"},
             Case{"Music:AudioSource.clip", "audio/music (AudioClip)"},
         })
        EXPECT_EQ(watch(c.expression).read(engine, named), c.value) << c.expression;
}

TEST_F(EngineTest, CameraWatchesShowItsMatricesAndWhereAWorldPointLands) {
    SceneObject& viewer = object("Viewer");
    viewer.transform().setPosition({0.0f, 0.0f, -5.0f});
    auto& cam = viewer.addComponent<Camera>();
    // A projection set by hand that is easy to recognise in the printed matrix. It stays in force
    // until it is reset below.
    cam.setProjectionMatrix(glm::mat4(2.0f));
    const WatchStyle plain{false, {}};
    struct Case {
        const char* expression;
        const char* value;
    };
    // Matrices print row by row. With the viewer at z = -5, the third row (0, 0, -1, -5) takes the
    // world's origin to -5: the camera looks along its negative z axis, so points ahead of it have
    // a negative view depth.
    for (const Case& c : {
             Case{"Viewer:Camera.enabled", "True"},
             Case{"Viewer:Camera.worldToCameraMatrix",
                  "[(1.00, 0.00, 0.00, 0.00), (0.00, 1.00, 0.00, 0.00), "
                  "(0.00, 0.00, -1.00, -5.00), (0.00, 0.00, 0.00, 1.00)]"},
             Case{"Viewer:Camera.projectionMatrix",
                  "[(2.00, 0.00, 0.00, 0.00), (0.00, 2.00, 0.00, 0.00), "
                  "(0.00, 0.00, 2.00, 0.00), (0.00, 0.00, 0.00, 2.00)]"},
         })
        EXPECT_EQ(watch(c.expression).read(engine, plain), c.value) << c.expression;
    // The screen point must go through the camera's normal projection, so the matrix set by hand
    // has to go first. The point lies straight ahead and lands in the middle of the screen at 540,
    // 960. The third number is its distance from the camera: 2.5 - (-5) = 7.5.
    cam.resetProjectionMatrix();
    EXPECT_EQ(watch("Viewer:Camera.screenPoint(0,0,2.5)").read(engine, plain),
              "(540.00, 960.00, 7.50)");

    auto types = std::make_shared<ContentTypes>();
    app::registerAppTypes(*types);
    // A screen point takes exactly three numbers; two numbers, or a word in place of one, are
    // refused at the parse.
    for (const char* bad : {"V:Camera.screenPoint(1,2)", "V:Camera.screenPoint(1,2,x)"}) {
        std::string error;
        EXPECT_FALSE(Watch::parse(bad, error, &types->components)) << bad;
    }
}

TEST_F(EngineTest, MaterialWatchesReadTextureOffsetsAndPixels) {
    // Four pixels wide and two high, so x runs from 0 to 3 and y from 0 to 1. The painted pixel is
    // the last one in both directions, and the cases just outside, x = 4 and y = -1, must be
    // refused by name.
    auto painted = std::make_shared<Texture>(4, 2);
    painted->setPixel(3, 1, {1.0f, 0.5f, 0.0f, 1.0f});
    Material stars("Stars");
    stars.setMainTexture(painted);
    stars.setTextureOffset("_BaseMap", {0.25f, -1.0f});
    // Setting only a scale makes the property known, so its offset reads as zero, while its pixels
    // and apply count report that there is no texture. The name _Cube was never set and is no
    // property at all.
    stars.setTextureScale("_DetailMap", {2.0f, 2.0f});  // a texture property with no texture
    auto& renderer = object("Sky").addComponent<MeshRenderer>();
    renderer.setSharedMaterial(&stars);
    struct Case {
        const char* expression;
        const char* value;
    };
    // The painted pixel can be read before any apply, so the watch shows the pixels as they were
    // set, and the apply count of 0 tells that they have not been applied yet.
    for (const Case& c : {
             Case{"Sky:MeshRenderer.material._BaseMap.offset", "(0.25, -1.00)"},
             Case{"Sky:MeshRenderer.material._DetailMap.offset", "(0.00, 0.00)"},
             Case{"Sky:MeshRenderer.material._Cube.offset", "(no property '_Cube')"},
             Case{"Sky:MeshRenderer.material._BaseMap.pixel(3,1)", "(1.00, 0.50, 0.00, 1.00)"},
             Case{"Sky:MeshRenderer.material._BaseMap.pixel(0,0)", "(0.00, 0.00, 0.00, 0.00)"},
             Case{"Sky:MeshRenderer.material._BaseMap.pixel(4,0)",
                  "(no pixel (4, 0) in a 4x2 texture)"},
             Case{"Sky:MeshRenderer.material._BaseMap.pixel(0,-1)",
                  "(no pixel (0, -1) in a 4x2 texture)"},
             Case{"Sky:MeshRenderer.material._DetailMap.pixel(0,0)", "(no texture '_DetailMap')"},
             Case{"Sky:MeshRenderer.material._BaseMap.applyCount", "0"},
             Case{"Sky:MeshRenderer.material._DetailMap.applyCount", "(no texture '_DetailMap')"},
         })
        EXPECT_EQ(watch(c.expression).read(engine), c.value) << c.expression;
    // A picture drawn from pixels never applied is told apart from one applied.
    painted->apply();
    painted->apply();
    // Every call counts, even though no pixel changed between the two.
    EXPECT_EQ(watch("Sky:MeshRenderer.material._BaseMap.applyCount").read(engine), "2");

    // The renderer's own instance, once it has one, is what it draws with.
    renderer.material().setTextureOffset("_BaseMap", {3.0f, 0.0f});
    EXPECT_EQ(watch("Sky:MeshRenderer.material._BaseMap.offset").read(engine), "(3.00, 0.00)");

    ContentTypes types;
    app::registerAppTypes(types);
    // A pixel takes exactly two whole numbers, and the texture property must have a name; the last
    // case leaves it empty between two dots.
    for (const char* bad :
         {"Sky:MeshRenderer.material._BaseMap.pixel(1)",
          "Sky:MeshRenderer.material._BaseMap.pixel(1,2,3)",
          "Sky:MeshRenderer.material._BaseMap.pixel(0.5,1)", "Sky:MeshRenderer.material..offset"}) {
        std::string error;
        EXPECT_FALSE(Watch::parse(bad, error, &types.components)) << bad;
    }
    std::string error;
    // The parse knows no texture sizes, so x = 127 passes here although the texture above is only
    // 4 wide. Whether such a pixel exists is answered when the watch is read.
    EXPECT_TRUE(
        Watch::parse("Sky:MeshRenderer.material._BaseMap.pixel(127,0)", error, &types.components))
        << error;
    EXPECT_TRUE(
        Watch::parse("Sky:MeshRenderer.material._BaseMap.applyCount", error, &types.components))
        << error;
}

// A solid probe among trigger zones that join the physics world in the order made.
TEST_F(EngineTest, ACollidersWatchNamesWhatItTouchesInTheOrderTheStepToldIt) {
    // Makes an object with a collider at the given x on the axis that all of them share, so that
    // distance along x alone decides what touches.
    const auto collider = [&](const char* name, float x, bool trigger) -> Collider& {
        SceneObject& o = object(name);
        o.transform().setPosition({x, 0.0f, 0.0f});
        Collider& c = o.addComponent<Collider>();
        c.setTrigger(trigger);
        return c;
    };
    // The order of these four calls is part of the test. Cold is made before the probe and Hot
    // after it, and the expected list has Cold first.
    collider("Cold", 0.6f, true);
    collider("Far", 9.0f, true);
    Collider& probe = collider("Probe", 0.0f, false);
    collider("Hot", -0.6f, true);
    Watch touching = watch("Probe:Collider.touching");
    EXPECT_EQ(touching.changed(engine), "[]") << "no physics step yet";
    frames(1, 0.02f);
    // Cold and Hot lie 0.6 to either side of the probe and touch it; Far, at 9, does not. From the
    // other side, Hot names the probe alone and not Cold.
    EXPECT_EQ(touching.changed(engine), "[Cold, Hot]");
    EXPECT_EQ(watch("Hot:Collider.touching").read(engine), "[Probe]");
    // The probe is now 0.3 from Hot but 1.5 from Cold, so Cold leaves the list after the next
    // step.
    probe.transform().setPosition({-0.9f, 0.0f, 0.0f});
    frames(1, 0.02f);
    EXPECT_EQ(touching.changed(engine), "[Hot]");
    // No step runs after this, so the lists on both sides must drop the disabled collider at once
    // and not wait for the physics.
    probe.setEnabled(false);
    EXPECT_EQ(touching.changed(engine), "[]") << "a collider out of the world touches nothing";
    EXPECT_EQ(watch("Hot:Collider.touching").read(engine), "[]");
}

TEST_F(EngineTest, AnimatorWatchesReadTheStateAndTheControllersParameters) {
    SceneObject& lever = object("Lever");
    // The controller has one parameter of each of three types, two with defaults, and a single
    // state. The cases below read the defaults unchanged and the bool as set in the test.
    Animator& animator = addAnimator(lever, readController(engine, R"({"kind": "AnimatorController",
  "parameters": {"Switch": {"type": "bool"}, "x": {"type": "float", "default": 0.25},
                 "laps": {"type": "int", "default": 3}},
  "states": [{"name": "Up"}]})"));
    auto& sparks = object("Sparks").addComponent<ParticleSystem>();
    sparks.setEmissionRate(60.0f);
    // Before the first frame the animator is in no state, which prints as an empty name in quotes.
    // After some frames it is in "Up".
    EXPECT_EQ(watch("Lever:Animator.state").read(engine), "\"\"");
    frames(3);
    animator.setBool("Switch", true);
    // Stopping ends the emission but keeps the particles already alive. At 60 a second, three
    // frames have made 3, so the count stays 3 while "playing" is False.
    sparks.stop();
    struct Case {
        const char* expression;
        const char* value;
    };
    for (const Case& c : {
             Case{"Lever:Animator.state", "\"Up\""},
             Case{"Lever:Animator.Switch", "True"},
             Case{"Lever:Animator.x", "0.25"},
             Case{"Lever:Animator.laps", "3"},
             Case{"Lever:Animator.applyRootMotion", "False"},
             Case{"Lever:Animator.Swich", "(no field 'Swich')"},
             Case{"Sparks:ParticleSystem.particleCount", "3"},
             Case{"Sparks:ParticleSystem.playing", "False"},
         })
        EXPECT_EQ(watch(c.expression).read(engine), c.value) << c.expression;

    // Parameters are content's, so any name passes the parse; a wrong one is named later.
    ContentTypes types;
    app::registerAppTypes(types);
    std::string error;
    // The misspelt name passes even though the classes are given. Only a read can find it missing,
    // and the reason then suggests the nearest parameter of this controller.
    Watch typo = *Watch::parse("Lever:Animator.Swich", error, &types.components);
    typo.changed(engine);
    EXPECT_THAT(typo.whyMissing(engine, {}), ::testing::HasSubstr("did you mean \"Switch\"?"));
    // A particle system's state names are fixed, so a wrong one is already refused at the parse,
    // unlike an animator's.
    EXPECT_FALSE(Watch::parse("Sparks:ParticleSystem.count", error, &types.components));
}

// Every kind of value a field holds, and the state of a stick, an agent and a renderer
// with no material or with colours and keywords, as a run prints them.
TEST_F(EngineTest, WatchesPrintEveryKindOfFieldAndTheRestOfTheState) {
    SceneObject& panel = object("Panel");
    auto& image = panel.addComponent<Image>();
    auto& button = panel.addComponent<Button>();
    button.setTargetGraphic(&image);
    // The same call is bound twice on purpose: the watch prints the number of bindings and does
    // not merge equal ones.
    button.onClick().addPersistent(image, "SetNativeSize");
    button.onClick().addPersistent(image, "SetNativeSize");
    auto& cameras = object("Rig").addComponent<app::CamController>();
    // Two places with only the first filled, so that the list shows both a reference and an empty
    // entry, which prints as None.
    cameras.PortalCameras.resize(2);
    cameras.PortalCameras[0] = &object("Eye").addComponent<Camera>();
    auto& gravity = object("Tilt").addComponent<app::GravityCamera>();
    gravity.target = &panel;
    object("Stick").addComponent<Joystick>();
    object("Walker").addComponent<NavMeshAgent>().setVelocity({0.5f, 0.0f, -1.25f});
    // A renderer without a material. The material itself reads as None, while a property of it
    // gives the reason "(no material)".
    object("Bare").addComponent<MeshRenderer>();
    Material lamp("Lamp");
    lamp.setColor("_Color", {1.0f, 0.5f, 0.0f, 1.0f});
    lamp.enableKeyword("_EMISSION");
    object("Lamp").addComponent<MeshRenderer>().setSharedMaterial(&lamp);
    struct Case {
        const char* expression;
        const char* value;
    };
    // A reference to a component prints its object's name with the class in brackets, and a
    // reference to an object prints the name alone. Fields the test never set, such as the filter
    // window and the agent's speed, show their initial values.
    for (const Case& c : {
             Case{"Panel:Button.targetGraphic", "Panel (Image)"},
             Case{"Panel:Button.onClick", "2 bindings"},
             Case{"Panel:Button.interactable", "True"},
             Case{"Tilt:GravityCamera.filterWindowSize", "5"},
             Case{"Rig:CamController.PortalCameras", "[Eye (Camera), None]"},
             Case{"Rig:CamController.MainCamera", "None"},
             Case{"Tilt:GravityCamera.target", "Panel"},
             Case{"Tilt:GravityCamera.centerOffset", "(0.00, 0.00, 0.00)"},
             Case{"Stick:Joystick.value", "(0.00, 0.00)"},
             Case{"Stick:Joystick.enabled", "True"},
             Case{"Walker:NavMeshAgent.velocity", "(0.50, 0.00, -1.25)"},
             Case{"Walker:NavMeshAgent.speed", "3.5"},
             Case{"Bare:MeshRenderer.material", "None"},
             Case{"Bare:MeshRenderer.material._Color", "(no material)"},
             Case{"Lamp:MeshRenderer.material._Color", "(1.00, 0.50, 0.00, 1.00)"},
             Case{"Lamp:MeshRenderer.material._EMISSION", "keyword on"},
             Case{"Lamp:MeshRenderer.enabled", "True"},
         })
        EXPECT_EQ(watch(c.expression).read(engine), c.value) << c.expression;
    // Precise style drops the padding zeros as well: 0.50 becomes 0.5 and 0.00 becomes 0.
    EXPECT_EQ(watch("Walker:NavMeshAgent.velocity").read(engine, {true, {}}), "(0.5, 0, -1.25)");
    EXPECT_EQ(watch("Lamp:MeshRenderer.material._Color").read(engine, {true, {}}),
              "(1, 0.5, 0, 1)");
}

// A hit raised through an event is watched field by field, as the handlers heard it.
TEST_F(EngineTest, AnEventsWatchReadsTheRecordItWasLastRaisedWith) {
    auto& shooter = object("Shooter").addComponent<app::Print>();
    Watch damage = watch("Shooter:Print.m_MyEvent.damage");
    // Until the first invoke there is no record to read from, so the watch gives a reason instead
    // of a default value.
    EXPECT_EQ(damage.read(engine), "(not raised yet)");
    shooter.m_MyEvent.invoke(app::HitEventArgs(12.5f, true));
    EXPECT_EQ(damage.read(engine), "12.5");
    EXPECT_EQ(watch("Shooter:Print.m_MyEvent.IsDead").read(engine), "True");
    // The second record replaces the first, and the same watch follows it from 12.5 to 50 without
    // being parsed again.
    shooter.m_MyEvent.invoke(app::HitEventArgs(50.0f, false));
    EXPECT_EQ(damage.read(engine), "50");
    // Without a field name the event reads as its number of bindings. None were added, so the
    // record was kept although no handler was there to hear it.
    EXPECT_EQ(watch("Shooter:Print.m_MyEvent").read(engine), "0 bindings");

    ContentTypes types;
    app::registerAppTypes(types);
    std::string error;
    EXPECT_TRUE(Watch::parse("Shooter:Print.m_MyEvent.IsDead", error, &types.components)) << error;
    // The classes tell the parse which fields an event's record has. Refused are a misspelt field,
    // an empty one, and a field of a click event that carries no such record.
    for (const char* bad : {"Shooter:Print.m_MyEvent.damag", "Shooter:Print.m_MyEvent.",
                            "Panel:Button.onClick.damage"})
        EXPECT_FALSE(Watch::parse(bad, error, &types.components))
            << bad << ": no such record field";
}

// The touch mode's flight latch belongs to the mode asset; its controllers show it.
TEST_F(EngineTest, ACameraControllersWatchShowsItsTouchModesFlightLatch) {
    app::MobileCamera mobile;
    auto& cameras = object("Rig").addComponent<app::CamController>();
    // This one watch is read through three stages: no mode asset assigned, an asset at rest and an
    // asset in flight. It follows the controller's reference on each read, so assigning the asset
    // later is enough for it to find a value.
    Watch moving = watch("Rig:CamController.MobileCamera.Moving");
    EXPECT_EQ(moving.read(engine), "(no MobileCamera)");
    cameras.MobileCamera = &mobile;
    EXPECT_EQ(moving.read(engine), "False");
    mobile.Moving = true;
    EXPECT_EQ(moving.read(engine), "True");
}

// What a parse with the content's classes lets through: members with arguments by their
// form, any animator parameter, the renderer's material field itself.
TEST(WatchParse, StateWithArgumentsIsCheckedByItsForm) {
    ContentTypes types;
    app::registerAppTypes(types);
    // Material property names and animator parameters belong to the content, so "x.y" and
    // "AnyParameter" pass unchecked. The arguments of a screen point may be negative or written
    // with an exponent.
    for (const char* good :
         {"V:Camera.screenPoint(1,0,5)", "V:Camera.screenPoint(-1.5,0,1e3)", "V:Camera.enabled",
          "L:Animator.AnyParameter", "L:Animator.state", "M:MeshRenderer.material",
          "M:MeshRenderer.material.x.y", "P:ParticleSystem.particleCount",
          "P:ParticleSystem.emissionRate", "S:Joystick.value", "A:NavMeshAgent.velocity",
          "C:Collider.touching", "C:Collider.enabled", "Lungs:ShowLungsDetails.isDown",
          "Circuit:Electricflow.isOn", "Menu:swipe_menu.scroll_pos"}) {
        std::string error;
        EXPECT_TRUE(Watch::parse(good, error, &types.components)) << good << ": " << error;
    }
    struct Case {
        const char* expression;
        const char* error;
    };
    // Near misses of fields and of state both get a suggestion. An unclosed bracket and an empty
    // material property are refused too, and for these only the start of the message is checked.
    for (const Case& c : {
             Case{"M:AudioSource.playng",
                  "AudioSource has no field or state \"playng\"; did you mean \"playing\"?"},
             Case{"C:Collider.touchng", "did you mean \"touching\"?"},
             Case{"P:ParticleSystem.particleCont", "did you mean \"particleCount\"?"},
             Case{"V:Camera.projectionMatrx", "did you mean \"projectionMatrix\"?"},
             Case{"V:Camera.screenPoint(1,2,3", "Camera has no field or state"},
             Case{"A:NavMeshAgent.velocty", "did you mean \"velocity\"?"},
             Case{"S:Joystick.valu", "did you mean \"value\"?"},
             Case{"M:MeshRenderer.material.", "MeshRenderer has no field or state"},
         }) {
        std::string error;
        EXPECT_FALSE(Watch::parse(c.expression, error, &types.components)) << c.expression;
        EXPECT_THAT(error, ::testing::HasSubstr(c.error)) << c.expression;
    }
}

// Once a watch never found its value, the names it could have meant include the state.
TEST_F(EngineTest, AWatchOfMissingStateNamesTheNearestState) {
    object("Music").addComponent<AudioSource>();
    object("Lever").addComponent<Animator>();
    // The watches are parsed without classes, so the misspelling is found only on reading, and the
    // suggestion has to come from the component itself.
    for (const auto& [expression, why] : std::vector<std::pair<const char*, const char*>>{
             {"Music:AudioSource.playng", "did you mean \"playing\"?"},
             {"Lever:Animator.stat",
              "Animator has no field or state \"stat\"; did you mean \"state\"?"},
         }) {
        Watch w = watch(expression);
        // The watch must have looked once before it is asked why: this call tries to find the
        // value and leaves the watch unresolved.
        w.changed(engine);
        EXPECT_FALSE(w.resolved()) << expression;
        EXPECT_THAT(w.whyMissing(engine, {}), ::testing::HasSubstr(why)) << expression;
    }
}

TEST_F(EngineTest, PreciseWatchesShowEveryDigit) {
    object("Ball").transform().setPosition({0.123456f, 2.5f, -1.0f});
    // One watch serves both styles, because the style is given with each read and is not part of
    // the watch.
    const Watch w = watch("Ball.position");
    EXPECT_EQ(w.read(engine), "(0.12, 2.50, -1.00)");
    EXPECT_EQ(w.read(engine, {true, {}}), "(0.123456, 2.5, -1)");
}

TEST(WatchParse, NamesTheNearestClassFieldOrProperty) {
    ContentTypes types;
    app::registerAppTypes(types);
    struct Case {
        const char* expression;
        const char* error;
    };
    // Each level of an expression gets its own check with its own suggestion: the component's
    // class, its field or state, the switch that every one of these components has, and the
    // property of a bare object.
    for (const Case& c : {
             Case{"Music:AudioSourc.mute",
                  "unknown component \"AudioSourc\"; did you mean "
                  "\"AudioSource\"?"},
             Case{"Music:AudioSource.mut",
                  "AudioSource has no field or state \"mut\"; did you "
                  "mean \"mute\"?"},
             Case{"Bar:Image.enabld", "did you mean \"enabled\"?"},
             Case{"Panel.activ", "did you mean \"active\"?"},
         }) {
        std::string error;
        EXPECT_FALSE(Watch::parse(c.expression, error, &types.components)) << c.expression;
        EXPECT_THAT(error, ::testing::HasSubstr(c.error));
    }
    std::string error;
    // A material's property name cannot be known from the class, so it passes; a video player's
    // "playing" is state and not a field, and passes as well.
    EXPECT_TRUE(Watch::parse("Model:MeshRenderer.material._Color", error, &types.components))
        << error;
    EXPECT_TRUE(Watch::parse("Intro:VideoPlayer.playing", error, &types.components)) << error;
}

TEST_F(EngineTest, AWatchThatNeverFoundItsValueSaysWhatWasMeant) {
    object("Canvas");
    auto& panel = object("LanguagePanel", &object("UI", &object("MainCanvas")));
    panel.addComponent<Image>();
    // The paths a run has come across, handed in by the caller. Suggestions for a missing object
    // are drawn from these.
    const std::vector<std::string> known = {"Test/MainCanvas/UI/LanguagePanel", "Test/Canvas"};
    struct Case {
        const char* expression;
        const char* why;
    };
    // The first path has the right last name under the wrong parent, and the second has a misspelt
    // last name and lacks the scene's name; both lead to the same object. In the last two the
    // object exists, so the reason moves on to the component and then to the field.
    for (const Case& c : {
             Case{"Test/Canvas/LanguagePanel.active",
                  "no object at 'Test/Canvas/LanguagePanel'; did you mean "
                  "\"Test/MainCanvas/UI/LanguagePanel\"?"},
             Case{"MainCanvas/UI/LanguagPanel.active",
                  "did you mean \"Test/MainCanvas/UI/LanguagePanel\"?"},
             Case{"MainCanvas/UI/LanguagePanel:Imag.color", "has no Imag; did you mean \"Image\"?"},
             Case{"MainCanvas/UI/LanguagePanel:Image.fillAmout",
                  "Image has no field or state \"fillAmout\"; did you mean \"fillAmount\"?"},
         }) {
        Watch w = watch(c.expression);
        w.changed(engine);
        EXPECT_FALSE(w.resolved()) << c.expression;
        EXPECT_THAT(w.whyMissing(engine, known), ::testing::HasSubstr(c.why)) << c.expression;
    }
    Watch found = watch("MainCanvas/UI/LanguagePanel.active");
    found.changed(engine);
    EXPECT_TRUE(found.resolved());
}

TEST_F(EngineTest, TheLocationServiceIsWatchedBesideAnObjectNamedLocation) {
    object("location");
    // With an object of the same name in the scene, "location.status" still means the service,
    // while "location.active" is no property of the service and goes to the object.
    Watch status = watch("location.status");
    Watch accuracy = watch("location.desiredAccuracy");
    Watch distance = watch("location.updateDistance");
    Watch active = watch("location.active");
    EXPECT_EQ(status.changed(engine), "stopped");
    // The text is reported as a change, but it does not count as a value: the watch stays
    // unresolved until the service is started, and the reason says so.
    EXPECT_EQ(accuracy.changed(engine), "(not started)");
    EXPECT_EQ(accuracy.whyMissing(engine, {}), "the app never started the location service");
    engine.location().setEnabledByUser(true);
    // The first number is the accuracy wanted and the second the update distance, which the
    // watches below read back as 5 and 2.5.
    engine.location().start(5.0f, 2.5f);
    EXPECT_EQ(status.changed(engine), "initializing");
    EXPECT_EQ(status.changed(engine), std::nullopt);
    EXPECT_TRUE(status.resolved());
    EXPECT_EQ(accuracy.changed(engine), "5");
    EXPECT_TRUE(accuracy.resolved());
    EXPECT_EQ(distance.read(engine), "2.5");
    EXPECT_EQ(active.read(engine), "True") << "the object's own properties are still watched";
    std::string error;
    // Object properties are a fixed set, so this is refused even without the component classes.
    EXPECT_FALSE(Watch::parse("location.accuracy", error)) << "an object has no such property";
}

TEST_F(EngineTest, DrawWatchesCountTheFramesCallsAndLinesAndShowAnInstancesMatrix) {
    Watch instanced = watch("draws.instanced");
    Watch lines = watch("draws.lines");
    Watch debugLines = watch("draws.debugLines");
    // The arguments are the draw call and then the instance within it, both counted from 0. With
    // nothing drawn yet, the reason also tells how many calls there are.
    Watch instance = watch("draws.instance(0,1)");
    EXPECT_EQ(instanced.read(engine), "0");
    EXPECT_EQ(instance.read(engine), "(no instanced draw call 0 in this frame (there are 0))");

    const auto cube = Mesh::makePrimitive("Cube");
    const Material material("Plain");
    const glm::mat4 matrices[] = {glm::mat4(1.0f),
                                  glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3))};
    DrawList& draws = engine.draws();
    draws.drawMeshInstanced(*cube, 0, material, matrices, 2);
    draws.begin(PrimitiveMode::Lines);
    for (int i = 0; i < 6; ++i) {
        draws.color(glm::vec4(static_cast<float>(i) / 5.0f, 0.0f, 1.0f, 1.0f));
        draws.vertex(glm::vec3(static_cast<float>(i)));
    }
    draws.end();
    // Lives for 100 seconds, so it is still counted after the next frame has cleared the other
    // lists.
    draws.debugLine({0, 0, 0}, {0, 1, 0}, {0, 1, 0, 1}, 100.0f);
    EXPECT_EQ(instanced.read(engine), "1");
    EXPECT_EQ(lines.read(engine), "3");
    EXPECT_EQ(debugLines.read(engine), "1");
    // Printed by rows, so the shift of (1, 2, 3) stands at the ends of the first three rows,
    // although glm stores it as the last column.
    EXPECT_EQ(instance.read(engine),
              "[(1.00, 0.00, 0.00, 1.00), (0.00, 1.00, 0.00, 2.00), (0.00, 0.00, 1.00, 3.00), "
              "(0.00, 0.00, 0.00, 1.00)]");
    EXPECT_EQ(watch("draws.instance(0,2)").read(engine),
              "(instanced draw call 0 has no instance 2 (it has 2))");
    // Each line with its ends and the colour at each end.
    EXPECT_EQ(watch("draws.line(1)").read(engine),
              "(2.00, 2.00, 2.00) (0.40, 0.00, 1.00, 1.00) to (3.00, 3.00, 3.00) "
              "(0.60, 0.00, 1.00, 1.00)");
    EXPECT_EQ(watch("draws.line(0)").read(engine, {true, {}}),
              "(0, 0, 0) (0, 0, 1, 1) to (1, 1, 1) (0.2, 0, 1, 1)");
    Watch missingLine = watch("draws.line(3)");
    // The last line is number 2. A missing line is reported once as a change, but the watch stays
    // unresolved and can say why.
    EXPECT_EQ(missingLine.changed(engine), "(no line 3 in this frame (there are 3))");
    EXPECT_EQ(missingLine.whyMissing(engine, {}), "no frame drew that line");

    frames(1);  // a new frame starts with empty lists; debug lines last
    EXPECT_EQ(instanced.read(engine), "0");
    EXPECT_EQ(lines.read(engine), "0");
    EXPECT_EQ(debugLines.read(engine), "1");
}

// Objects that share a path are counted, and each is watched by its number among them.
TEST_F(EngineTest, ObjectsThatShareAPathAreCountedAndWatchedOneByOne) {
    SceneObject& list = object("List");
    SceneObject& first = object("Item", &list);
    SceneObject& second = object("Item", &list);
    object("Item#A", &list);  // a '#' not followed by a number is part of a name
    // An inactive object keeps its place, so it is counted and can be read as number 2.
    second.setActive(false);
    second.transform().setLocalPosition({0.0f, 2.0f, 0.0f});
    struct Case {
        const char* expression;
        const char* value;
    };
    // Numbers start at 1, and the plain path gives the count. A path that matches nothing counts
    // as 0, which is a value, whereas asking for number 3 of two finds no object.
    for (const Case& c : {
             Case{"List/Item.count", "2"},
             Case{"Test/List/Item.count", "2"},
             Case{"List/Nothing.count", "0"},
             Case{"List/Item#1.active", "True"},
             Case{"List/Item#2.active", "False"},
             Case{"Test/List/Item#2.localPosition", "(0.00, 2.00, 0.00)"},
             Case{"List/Item#3.active", "(no object)"},
             Case{"List/Item#A.active", "True"},
         })
        EXPECT_EQ(watch(c.expression).read(engine), c.value) << c.expression;
    Watch third = watch("List/Item#3.active");
    third.changed(engine);
    EXPECT_EQ(third.whyMissing(engine, {}), "no object #3 at 'List/Item' (there are 2)");

    second.addComponent<Image>().setFillAmount(0.5f);
    EXPECT_EQ(watch("List/Item#2:Image.fillAmount").read(engine), "0.5");
    // From here the second item moves up to number 1, before any frame has run. The last check
    // reads its fill of 0.5 under the new number.
    engine.destroy(first);  // an object waiting to be destroyed leaves the count at once
    EXPECT_EQ(watch("List/Item.count").read(engine), "1");
    EXPECT_EQ(watch("List/Item#1:Image.fillAmount").read(engine), "0.5");

    // Refused at the parse: number 0, because counting starts at 1; a count of one numbered
    // object; and a number too large to hold, which must not wrap round to some valid one.
    for (const char* bad :
         {"List/Item#0.active", "List/Item#2.count", "List/Item#99999999999999999999999.active"}) {
        std::string error;
        EXPECT_FALSE(Watch::parse(bad, error)) << bad;
    }
}

TEST(WatchParse, MalformedExpressionsAreRefused) {
    // Covers missing parts, a property no object has, and "draws" members with the wrong
    // arguments: none where one is needed, too few, too many, a letter, a negative index, and an
    // index on a plain count.
    for (const char* bad : {"NoDot", ".active", "Panel:Image", "Panel:.x", "Panel.colour",
                            "draws.line", "draws.instance(1)", "draws.instance(a,b)",
                            "draws.line(1,2)", "draws.line(-1)", "draws.lines(0)"}) {
        std::string error;
        EXPECT_FALSE(Watch::parse(bad, error).has_value()) << bad;
        // The caller shows this text to the user, so a refusal without a message would be a
        // failure too.
        EXPECT_FALSE(error.empty());
    }
}

// A watch that found its value once has had one, even when its object goes later.
TEST_F(EngineTest, AWatchThatOnceHadAValueStaysResolvedWhenItsObjectGoes) {
    SceneObject& bar = object("Bar");
    bar.addComponent<Image>();
    Watch w = watch("Bar:Image.fillAmount");
    EXPECT_EQ(w.changed(engine), "1");
    engine.destroy(bar);
    // Runs a frame so that the destruction is complete before the watch looks again.
    frames(1);
    // The loss itself is a change and gets reported, but being resolved is about the past and does
    // not go back.
    EXPECT_NE(w.changed(engine), std::nullopt) << "the value is gone";
    EXPECT_TRUE(w.resolved());
}

}  // namespace
}  // namespace arl::testing
