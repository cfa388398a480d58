#pragma once

#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/button.h"

namespace arl::app {

// A lesson scene's narration and sound effects, played from on-screen buttons. Voice and
// effects exclude each other by muting, never by stopping, so a muted side keeps running
// and comes back where it is. Every operation works on the sources' own current state.
class SoundManager : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "SoundManager";

    // The effect sources, in order; may be empty, and an entry may be missing. A scene
    // without the list gives an empty one.
    std::vector<Ref<AudioSource>> sfx;
    Ref<AudioSource> voice;
    // The narration clip for each language code stored under "Lang".
    Ref<AudioClip> ar;
    Ref<AudioClip> en;
    Ref<AudioClip> fr;
    // Only the active flags of the buttons' objects are used here.
    Ref<Button> PlayEffectBtn;
    Ref<Button> MuteEffectBtn;
    Ref<Button> PlayVoiceBtn;
    Ref<Button> MuteVoiceBtn;

    void Start() override;
    void describe(Reflector& r) override;

    void playEffect();
    void playVoice();
    void MuteVoice();
    void MuteEffect();
    void pauseVoice();
    void pauseEffect();
    void StopEffect();
    void StopVoice();

private:
    template <class F>
    void eachEffect(F&& f);
};

}  // namespace arl::app
