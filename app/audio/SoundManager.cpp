#include "app/audio/SoundManager.h"

#include "platform/core/scene_object.h"
#include "platform/loop/engine.h"
#include "platform/settings/settings_store.h"

namespace arl::app {

template <class F>
void SoundManager::eachEffect(F&& f) {
    for (const Ref<AudioSource>& effect : sfx)
        if (AudioSource* source = effect.tryGet()) f(*source);
}

void SoundManager::Start() {
    // The language is read once: a later choice counts from the next load of the lesson.
    const std::string lang = engine().settings().getString("Lang");
    const Ref<AudioClip>* narration = nullptr;
    if (lang == "ar")
        narration = &ar;
    else if (lang == "en")
        narration = &en;
    else if (lang == "fr")
        narration = &fr;
    // Without a voice there is nothing to give the clip to, as in every other operation.
    if (!narration || !voice) return;
    // An unset clip for the language leaves the voice without one: it then plays nothing.
    voice->setClip(narration->tryGet());
}

void SoundManager::describe(Reflector& r) {
    r("sfx", sfx);
    r("voice", voice);
    r("ar", ar);
    r("en", en);
    r("fr", fr);
    r("PlayEffectBtn", PlayEffectBtn);
    r("MuteEffectBtn", MuteEffectBtn);
    r("PlayVoiceBtn", PlayVoiceBtn);
    r("MuteVoiceBtn", MuteVoiceBtn);
    r.bind("playEffect", [this] { playEffect(); });
    r.bind("playVoice", [this] { playVoice(); });
    r.bind("MuteVoice", [this] { MuteVoice(); });
    r.bind("MuteEffect", [this] { MuteEffect(); });
    r.bind("pauseVoice", [this] { pauseVoice(); });
    r.bind("pauseEffect", [this] { pauseEffect(); });
    r.bind("StopEffect", [this] { StopEffect(); });
    r.bind("StopVoice", [this] { StopVoice(); });
}

void SoundManager::playEffect() {
    eachEffect([this](AudioSource& effect) {
        // The voice goes quiet inside the step, before the effect sounds, so a list
        // without a present effect leaves it alone.
        if (AudioSource* v = voice.tryGet()) v->setMute(true);
        effect.setMute(false);
        if (!effect.isPlaying()) effect.play();
    });
}

void SoundManager::playVoice() {
    if (!voice) return;
    MuteEffect();
    voice->setMute(false);
    if (!voice->isPlaying()) voice->play();
}

void SoundManager::MuteVoice() {
    if (!voice) return;
    voice->setMute(true);
    PlayVoiceBtn->object().setActive(true);
    MuteVoiceBtn->object().setActive(false);
    PlayEffectBtn->object().setActive(false);
    MuteEffectBtn->object().setActive(true);
    playEffect();
}

void SoundManager::MuteEffect() {
    eachEffect([](AudioSource& effect) { effect.setMute(true); });
}

void SoundManager::pauseVoice() {
    if (voice) voice->pause();
}

void SoundManager::pauseEffect() {
    eachEffect([](AudioSource& effect) { effect.pause(); });
}

void SoundManager::StopEffect() {
    eachEffect([](AudioSource& effect) { effect.stop(); });
}

void SoundManager::StopVoice() {
    if (voice) voice->stop();
}

}  // namespace arl::app
