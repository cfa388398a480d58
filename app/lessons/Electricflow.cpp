#include "app/lessons/Electricflow.h"

#include <glm/vec3.hpp>

#include "platform/core/time.h"
#include "platform/loop/engine.h"
#include "platform/tween/tweens.h"

namespace arl::app {

namespace {
constexpr std::string_view kEmission = "_EMISSION";
constexpr float kLightDelay = 6.0f;

void glow(MeshRenderer& renderer, bool on) {
    if (on)
        renderer.material().enableKeyword(kEmission);
    else
        renderer.material().disableKeyword(kEmission);
}
}  // namespace

void Electricflow::Start() {
    // The ping-pong loop runs between the hint's starting scale and 0.07, half a second each way.
    engine()
        .tweens()
        .scale(*hint, glm::vec3(0.07f), 0.5f)
        .setEase(Ease::InOutCubic)
        .setLoopPingPong();
}

void Electricflow::describe(Reflector& r) {
    r("coil", coil);
    r("hint", hint);
    r("Lamp", Lamp);
    r("particleSystem", particleSystem);
    r("switchBtn", switchBtn);
    r("soundSwitch", soundSwitch);
    r("LighBulb_audio", LighBulb_audio);
    // Working state: watches show it, content cannot set it.
    r.state("isOn", isOn);
    r.bind("SwitchLight", [this] { SwitchLight(); });
    r.routineNamed("Delay", [this] { return Delay(); });
}

void Electricflow::SwitchLight() {
    const bool wasOn = isOn;
    // Set before close runs, because the Delay started there ends at once if it finds isOn false.
    isOn = !isOn;
    if (wasOn)
        open();
    else
        close();
}

void Electricflow::open() {
    soundSwitch->play();
    switchBtn->setBool("Switch", false);
    LighBulb_audio->stop();
    setGlow(false);
    particleSystem->stop();
    // Stopping alone can leave particles already emitted in view; clearing removes them.
    particleSystem->clear();
    hint->setActive(true);
}

void Electricflow::close() {
    switchBtn->setBool("Switch", true);
    soundSwitch->play();
    particleSystem->play();
    hint->setActive(false);
    startRoutine(Delay());
}

// Each closing starts one of these; an opening ends it at its next step. One that finds
// the circuit closed again keeps counting from its own closing.
Routine Electricflow::Delay() {
    float timer = kLightDelay;
    while (isOn) {
        co_await nextFrame();
        timer -= engine().time().deltaTime;
        if (timer < 0.0f) {
            LighBulb_audio->play();
            setGlow(true);
            co_return;
        }
    }
}

// Coil and lamp change through this one call, which keeps their glow in step.
void Electricflow::setGlow(bool on) {
    glow(*coil, on);
    glow(*Lamp, on);
}

}  // namespace arl::app
