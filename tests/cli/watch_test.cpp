#include <gtest/gtest.h>

#include "cli/watch.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/render/renderer.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

using cli::Watch;

Watch watch(std::string_view expression) {
    std::string error;
    auto w = Watch::parse(expression, error);
    EXPECT_TRUE(w.has_value()) << error;
    return *w;
}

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
    EXPECT_EQ(w.changed(engine), "1");
    EXPECT_EQ(w.changed(engine), std::nullopt);
    image.setFillAmount(0.5f);
    EXPECT_EQ(w.changed(engine), "0.5");
}

TEST(WatchParse, MalformedExpressionsAreRefused) {
    for (const char* bad : {"NoDot", ".active", "Panel:Image", "Panel:.x", "Panel.colour"}) {
        std::string error;
        EXPECT_FALSE(Watch::parse(bad, error).has_value()) << bad;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace arl::testing
