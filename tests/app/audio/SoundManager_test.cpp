/*
 * Checks that SoundManager picks the narration clip from the stored language and switches between
 * voice and effects by muting one side while the other plays. The fixture wires a manager to its
 * sources, clips and buttons, and begin() then steps the engine once so that the set-up reads the
 * "Lang" setting, which must be stored by then. After that the tests call the manager's methods
 * and read the outcome from the sources, the buttons' active flags and the error log. A last test,
 * without the fixture, copies a manager from a template and follows its effect list.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/audio/SoundManager.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/loop/engine.h"
#include "platform/settings/settings_store.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

using app::SoundManager;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A quarter of a second is exact in binary, so two frames make exactly 0.5 and play positions can
// be compared with EXPECT_DOUBLE_EQ. The fixture's 10-second clips are far from ending in the few
// frames a test runs.
constexpr float kStep = 0.25f;

// A lesson's audio: a narration source, two effect sources with a gap between them in the
// list, three narration clips and the four audio buttons. Nothing plays by itself.
class SoundManagerTest : public EngineTest {
protected:
    SoundManagerTest()
        : authored(std::make_shared<AudioClip>("Narration", 10.0)),
          arClip(std::make_shared<AudioClip>("Narration_ar", 10.0)),
          enClip(std::make_shared<AudioClip>("Narration_en", 10.0)),
          frClip(std::make_shared<AudioClip>("Narration_fr", 10.0)),
          effectClip(std::make_shared<AudioClip>("Splash", 10.0)) {
        // The sources and the manager get plain pointers, while the fixture's shared pointers hold
        // the clips. The voice starts with the authored clip, so a test can tell a clip that was
        // replaced from one left alone.
        voice = &source("Voice", authored.get());
        effectA = &source("EffectA", effectClip.get());
        effectB = &source("EffectB", effectClip.get());
        playEffectBtn = &button("PlayEffect", true);
        muteEffectBtn = &button("MuteEffect", false);
        playVoiceBtn = &button("PlayVoice", false);
        muteVoiceBtn = &button("MuteVoice", true);
        manager = &object("Sound").addComponent<SoundManager>();
        manager->sfx = {*effectA, Ref<AudioSource>(), *effectB};
        manager->voice = *voice;
        manager->ar = arClip.get();
        manager->en = enClip.get();
        manager->fr = frClip.get();
        manager->PlayEffectBtn = *playEffectBtn;
        manager->MuteEffectBtn = *muteEffectBtn;
        manager->PlayVoiceBtn = *playVoiceBtn;
        manager->MuteVoiceBtn = *muteVoiceBtn;
    }

    AudioSource& source(const char* name, AudioClip* clip) {
        auto& s = object(name).addComponent<AudioSource>();
        s.setPlayOnAwake(false);
        s.setClip(clip);
        return s;
    }
    Button& button(const char* name, bool shown) {
        SceneObject& o = object(name);
        o.setActive(shown);
        return o.addComponent<Button>();
    }
    // The set-up runs before the first frame.
    void begin() { frames(1, kStep); }

    // The order is PlayEffect, MuteEffect, PlayVoice, MuteVoice. The set-up gives true, false,
    // false, true, and MuteVoice() turns that into false, true, true, false.
    std::vector<bool> buttonsShown() const {
        return {playEffectBtn->object().activeSelf(), muteEffectBtn->object().activeSelf(),
                playVoiceBtn->object().activeSelf(), muteVoiceBtn->object().activeSelf()};
    }

    std::shared_ptr<AudioClip> authored, arClip, enClip, frClip, effectClip;
    AudioSource *voice = nullptr, *effectA = nullptr, *effectB = nullptr;
    Button *playEffectBtn = nullptr, *muteEffectBtn = nullptr, *playVoiceBtn = nullptr,
           *muteVoiceBtn = nullptr;
    SoundManager* manager = nullptr;
};

struct LangCase {
    const char* what;
    // When false, the setting is not written at all and lang goes unused.
    bool stored;
    const char* lang;
    const char* clip;  // the voice's clip after the set-up, or null for none
};

TEST_F(SoundManagerTest, TheNarrationClipFollowsTheStoredLanguage) {
    const LangCase cases[] = {
        {"Arabic", true, "ar", "Narration_ar"},
        {"English", true, "en", "Narration_en"},
        {"French", true, "fr", "Narration_fr"},
        {"no language stored", false, "", "Narration"},
        {"an unknown code", true, "de", "Narration"},
        {"codes are matched exactly", true, "EN", "Narration"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The language is read once, on the first frame, so a single engine could not serve
        // several cases. A new one also starts without a stored language, which the fourth case
        // depends on.
        Engine e;
        e.log().keepInMemory();
        Scene& s = e.scenes().createScene("Lesson");
        if (c.stored) e.settings().setString("Lang", c.lang);
        auto& v = s.createObject("Voice").addComponent<AudioSource>();
        v.setPlayOnAwake(false);
        v.setClip(authored.get());
        auto& m = s.createObject("Sound").addComponent<SoundManager>();
        m.voice = v;
        m.ar = arClip.get();
        m.en = enClip.get();
        m.fr = frClip.get();
        e.step(kStep);
        ASSERT_NE(v.clip(), nullptr);
        EXPECT_EQ(v.clip()->name(), c.clip);
        EXPECT_FALSE(v.isPlaying()) << "choosing the clip plays nothing";
        EXPECT_THAT(e.log().errors(), IsEmpty());
    }
}

// A second of one sample value, so that what is heard tells which clip it is.
std::shared_ptr<AudioClip> steadyClip(const char* name, std::int16_t value) {
    auto samples = std::make_shared<SoundSamples>();
    // kMixRate samples fill the 1.0 second given as the length below. The test using these clips
    // plays the voice for three steps of 0.25, or 0.75 seconds, so it does not run out while being
    // listened to.
    samples->data.assign(kMixRate, value);
    return std::make_shared<AudioClip>(name, 1.0, samples);
}

// What is heard is the narration of the language chosen, and, while an effect plays,
// the effect alone: the voice is muted, not stopped.
TEST_F(SoundManagerTest, TheNarrationHeardIsTheChosenLanguagesAndEffectsSilenceIt) {
    const std::shared_ptr<AudioClip> clips[] = {steadyClip("ar", 100), steadyClip("en", 200),
                                                steadyClip("fr", 300)};
    // The effect's 7 can be told from each narration value and from a sum with one: if both
    // sources were heard in the English case, the mix would hold 207 instead of 200 or 7.
    const std::shared_ptr<AudioClip> splash = steadyClip("Splash", 7);
    const struct {
        const char* lang;
        std::int16_t heard;
    } cases[] = {{"ar", 100}, {"en", 200}, {"fr", 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        Engine e;
        e.log().keepInMemory();
        Scene& s = e.scenes().createScene("Lesson");
        e.settings().setString("Lang", c.lang);
        auto& v = s.createObject("Voice").addComponent<AudioSource>();
        v.setPlayOnAwake(false);
        auto& fx = s.createObject("Effect").addComponent<AudioSource>();
        fx.setPlayOnAwake(false);
        fx.setClip(splash.get());
        auto& m = s.createObject("Sound").addComponent<SoundManager>();
        m.voice = v;
        m.sfx = {fx};
        m.ar = clips[0].get();
        m.en = clips[1].get();
        m.fr = clips[2].get();
        // Each frame's mix, its first sample of the left channel.
        auto frame = [&e] {
            e.step(kStep);
            std::vector<std::int16_t> mix;
            e.audio().mix(e.time(), mix);
            return mix.at(0);
        };
        // The first frame lets the set-up give the voice its clip. The source has none before
        // that, so playVoice() has to come after it.
        frame();
        m.playVoice();
        EXPECT_EQ(frame(), c.heard);
        m.playEffect();
        EXPECT_EQ(frame(), 7) << "the voice is muted while the effect plays";
        m.playVoice();
        EXPECT_EQ(frame(), c.heard);
    }
}

TEST_F(SoundManagerTest, TheLanguageIsReadOnlyOnce) {
    engine.settings().setString("Lang", "en");
    begin();
    engine.settings().setString("Lang", "fr");
    frames(2, kStep);
    EXPECT_EQ(voice->clip(), enClip.get());
}

TEST_F(SoundManagerTest, ALanguageWithoutItsClipLeavesTheVoiceSilent) {
    engine.settings().setString("Lang", "fr");
    // A known code whose clip is missing is not treated like an unknown one: the voice loses its
    // authored clip and gets null. Playing it then starts nothing and logs no error.
    manager->fr = nullptr;
    begin();
    EXPECT_EQ(voice->clip(), nullptr);
    manager->playVoice();
    frames(1, kStep);
    EXPECT_FALSE(voice->isPlaying());
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(SoundManagerTest, PlayEffectMutesTheVoiceAndStartsEachPresentEffect) {
    begin();
    voice->play();
    frames(1, kStep);
    // Muting the third entry by hand shows that playEffect() clears an existing mute, and that the
    // empty entry before it does not end the walk through the list.
    effectB->setMute(true);
    manager->playEffect();
    EXPECT_TRUE(voice->mute());
    EXPECT_TRUE(voice->isPlaying()) << "the voice is muted, not stopped";
    for (AudioSource* fx : {effectA, effectB}) {
        EXPECT_TRUE(fx->isPlaying());
        EXPECT_FALSE(fx->mute());
    }
    EXPECT_THAT(errors(), IsEmpty()) << "the gap in the list is skipped";
}

TEST_F(SoundManagerTest, PlayEffectAgainRestartsNothingAndOnlyReappliesTheMutes) {
    begin();
    manager->playEffect();
    frames(2, kStep);
    EXPECT_DOUBLE_EQ(effectA->time(), 0.5);
    // Both mutes are turned the other way by hand, so the second call has something to correct.
    // The effects' clocks stand at 2 * 0.25 = 0.5, and a restart would put them back to 0.
    effectA->setMute(true);
    voice->setMute(false);
    manager->playEffect();
    EXPECT_DOUBLE_EQ(effectA->time(), 0.5) << "a playing effect goes on where it is";
    EXPECT_DOUBLE_EQ(effectB->time(), 0.5);
    EXPECT_FALSE(effectA->mute());
    EXPECT_TRUE(voice->mute());
}

TEST_F(SoundManagerTest, PlayVoiceMutesTheEffectsAndGoesOnWhereTheVoiceIs) {
    begin();
    manager->playEffect();
    // Started directly on the source, the voice keeps the mute that playEffect() has just set. It
    // runs silently to 0.5, the position at which playVoice() has to pick it up.
    voice->play();
    frames(2, kStep);  // the voice runs muted
    EXPECT_TRUE(voice->mute());
    manager->playVoice();
    EXPECT_FALSE(voice->mute());
    EXPECT_TRUE(voice->isPlaying());
    EXPECT_DOUBLE_EQ(voice->time(), 0.5) << "an already playing voice is not restarted";
    for (AudioSource* fx : {effectA, effectB}) {
        EXPECT_TRUE(fx->mute());
        EXPECT_TRUE(fx->isPlaying()) << "muted effects keep playing";
    }
    EXPECT_THAT(buttonsShown(), ElementsAre(true, false, false, true)) << "buttons untouched";
}

TEST_F(SoundManagerTest, PlayVoiceAfterStopEffectLeavesTheEffectsStopped) {
    begin();
    manager->playEffect();
    frames(1, kStep);
    manager->StopEffect();
    EXPECT_DOUBLE_EQ(effectA->time(), 0.0) << "stopping rewinds";
    // playVoice() mutes the effects whether or not they are playing but starts none of them, so
    // the stopped ones end up muted and still at rest.
    manager->playVoice();
    EXPECT_TRUE(voice->isPlaying());
    EXPECT_FALSE(effectA->isPlaying());
    EXPECT_FALSE(effectB->isPlaying());
    EXPECT_TRUE(effectA->mute());
}

TEST_F(SoundManagerTest, MuteVoiceSwapsTheButtonsInOrderThenStartsTheEffects) {
    addRecorder(playEffectBtn->object(), journal, "PlayEffect");
    addRecorder(muteEffectBtn->object(), journal, "MuteEffect");
    addRecorder(playVoiceBtn->object(), journal, "PlayVoice");
    addRecorder(muteVoiceBtn->object(), journal, "MuteVoice");
    begin();
    manager->playVoice();
    // Entries from the first frame and from playVoice() are dropped, leaving those of MuteVoice()
    // alone. PlayVoice and MuteEffect were hidden until now, so switching them on may also record
    // an Awake, which the check filters out.
    journal.clear();
    manager->MuteVoice();
    EXPECT_THAT(without(journal, "Awake"),
                ElementsAre("PlayVoice.OnEnable", "MuteVoice.OnDisable", "PlayEffect.OnDisable",
                            "MuteEffect.OnEnable"));
    EXPECT_THAT(buttonsShown(), ElementsAre(false, true, true, false));
    EXPECT_TRUE(voice->mute());
    EXPECT_TRUE(voice->isPlaying());
    EXPECT_TRUE(effectA->isPlaying());
    EXPECT_FALSE(effectA->mute());
}

TEST_F(SoundManagerTest, PauseAndStopActOnTheirOwnSide) {
    begin();
    manager->playEffect();
    manager->playVoice();
    frames(2, kStep);

    manager->pauseVoice();
    manager->pauseEffect();
    // A frame passes while both sides are paused. The voice's time stays at 0.5, and once resumed
    // it goes on from there to 0.5 + 0.25 = 0.75.
    frames(1, kStep);
    EXPECT_TRUE(voice->isPaused());
    EXPECT_TRUE(effectA->isPaused());
    EXPECT_TRUE(effectB->isPaused());
    EXPECT_DOUBLE_EQ(voice->time(), 0.5);

    manager->playVoice();  // a paused voice is not playing, so it is resumed
    frames(1, kStep);
    EXPECT_DOUBLE_EQ(voice->time(), 0.75);
    EXPECT_TRUE(effectA->isPaused()) << "playing the voice only mutes the effects";

    manager->MuteEffect();
    EXPECT_TRUE(effectA->mute());
    EXPECT_TRUE(effectA->isPaused());

    manager->StopVoice();
    EXPECT_FALSE(voice->isPlaying());
    EXPECT_DOUBLE_EQ(voice->time(), 0.0);
    EXPECT_TRUE(effectA->isPaused()) << "stopping the voice leaves the effects";
}

// Effect lists that hold no effect to play: a scene without the list gives an empty one.
struct NoEffectsCase {
    const char* what;
    bool unsetEntry;
    bool destroyedEntry;
};

TEST_F(SoundManagerTest, WithoutEffectsTheEffectStepsDoNothingButTheVoiceStillSwitches) {
    const NoEffectsCase cases[] = {
        {"no list", false, false},
        {"an unset entry", true, false},
        {"a destroyed source", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One manager serves all the cases, so each round replaces the list and puts back the
        // voice and the buttons. effectA stays in the scene but is no longer listed, which is why
        // it must not start.
        manager->sfx.clear();
        if (c.unsetEntry) manager->sfx.emplace_back();
        if (c.destroyedEntry) {
            auto& gone = source("Gone", effectClip.get());
            manager->sfx.emplace_back(gone);
            // The frame stepped further down runs between this destroy and the manager's calls, so
            // by then the list holds a reference whose target is gone.
            engine.destroy(gone.object());
        }
        voice->stop();
        voice->setMute(false);
        playEffectBtn->object().setActive(true);
        muteEffectBtn->object().setActive(false);
        playVoiceBtn->object().setActive(false);
        muteVoiceBtn->object().setActive(true);
        frames(1, kStep);

        // With no effect to play, playEffect() leaves the voice unmuted. MuteVoice() below
        // differs: it mutes the voice and swaps the buttons even though no effect can start.
        manager->playEffect();
        EXPECT_FALSE(voice->mute()) << "not even the voice is touched";
        manager->MuteEffect();
        manager->pauseEffect();
        manager->StopEffect();
        manager->playVoice();
        EXPECT_TRUE(voice->isPlaying());
        manager->MuteVoice();
        EXPECT_TRUE(voice->mute()) << "the switch to effects still mutes the voice itself";
        EXPECT_THAT(buttonsShown(), ElementsAre(false, true, true, false));
        EXPECT_FALSE(effectA->isPlaying());
        EXPECT_THAT(errors(), IsEmpty());
    }
}

TEST_F(SoundManagerTest, WithoutAVoiceOnlyTheEffectsRespond) {
    engine.settings().setString("Lang", "en");  // a clip to choose, but no voice to take it
    // This clears the manager's reference and nothing else. The source stays in the scene with its
    // authored clip, so the checks at the end can show that the manager does not reach it some
    // other way.
    manager->voice = nullptr;
    begin();
    manager->playVoice();
    manager->pauseVoice();
    manager->StopVoice();
    manager->MuteVoice();
    EXPECT_THAT(buttonsShown(), ElementsAre(true, false, false, true)) << "no button swap";
    EXPECT_FALSE(effectA->isPlaying()) << "MuteVoice does nothing at all";

    effectA->setMute(true);
    manager->playEffect();
    EXPECT_TRUE(effectA->isPlaying());
    EXPECT_FALSE(effectA->mute());
    EXPECT_TRUE(effectB->isPlaying());
    EXPECT_EQ(voice->clip(), authored.get()) << "the unreferenced source is left alone";
    EXPECT_FALSE(voice->mute());
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(SoundManagerTest, ButtonsReachEveryOperationByName) {
    begin();
    // Buttons find a method by its text name, and some of these names begin with a small letter,
    // others with a capital. Renaming a method or changing its case breaks buttons bound to the
    // old name.
    for (const char* op : {"playEffect", "playVoice", "MuteVoice", "MuteEffect", "pauseVoice",
                           "pauseEffect", "StopEffect", "StopVoice"})
        EXPECT_TRUE(manager->hasMethod(op)) << op;
    Button& b = object("Button").addComponent<Button>();
    b.onClick().addPersistent(*manager, "MuteVoice");
    b.click();
    EXPECT_TRUE(voice->mute());
    EXPECT_TRUE(effectA->isPlaying());
}

}  // namespace
}  // namespace arl::testing

namespace arl::testing {
namespace {

TEST_F(EngineTest, SoundManagerCopiesKeepTheirEffectList) {
    // The effects below the template are re-pointed to the copy's own; outside ones stay.
    SoundManager& original = engine.templates().createObject("Sound").addComponent<SoundManager>();
    SceneObject& inner = engine.templates().createObject("Splash", &original.object());
    original.sfx = {inner.addComponent<AudioSource>(), Ref<AudioSource>()};
    SceneObject& outside = object("Music");
    // This source lives in the scene, outside the template's tree, so the copy's third entry must
    // still point at the same object. The unset second entry keeps its place, which leaves the
    // copy with three entries in the same order.
    original.sfx.push_back(outside.addComponent<AudioSource>());

    SceneObject& copy = engine.instantiate(original.object());
    const auto& effects = copy.getComponent<SoundManager>()->sfx;
    ASSERT_EQ(effects.size(), 3u);
    EXPECT_EQ(effects[0].tryGet(), copy.child(0).getComponent<AudioSource>());
    EXPECT_FALSE(effects[1].isSet());
    EXPECT_EQ(effects[2].tryGet(), outside.getComponent<AudioSource>());
}

}  // namespace
}  // namespace arl::testing
