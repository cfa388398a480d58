#pragma once

#include <string_view>

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"

namespace arl::app {

// The electric circuit lesson: the switch closes the circuit, particles flow, and 6 s
// later the coil and the lamp glow and the bulb hums, if the circuit is still closed.
// Opening it puts everything out at once and shows the pulsing hint again.
class Electricflow : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Electricflow";

    Ref<MeshRenderer> coil;
    Ref<SceneObject> hint;
    Ref<MeshRenderer> Lamp;
    Ref<ParticleSystem> particleSystem;
    Ref<Animator> switchBtn;  // its bool parameter "Switch" shows the switch's position
    Ref<AudioSource> soundSwitch;
    Ref<AudioSource> LighBulb_audio;

    void Start() override;
    void describe(Reflector& r) override;

    // Bound to the switch control: closes an open circuit, opens a closed one.
    void SwitchLight();

private:
    void open();
    void close();
    // Lights the lamp once the circuit has stayed closed for 6 s of frame time.
    Routine Delay();
    void setGlow(bool on);

    bool isOn = false;  // the circuit is closed
};

}  // namespace arl::app
