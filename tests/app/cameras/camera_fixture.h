#pragma once

#include <gtest/gtest.h>

#include "allocations.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "support/engine_fixture.h"

namespace arl::testing {

// An engine with one scene and its scripted input at hand.
class CameraTest : public EngineTest {
protected:
    ScriptedInput& input() { return engine.input().script(); }
    // The input queued so far reaches the next frame; that frame runs.
    void step() { engine.step(kFrame); }
    Camera& camera(std::string name, glm::vec3 position = glm::vec3(0.0f)) {
        SceneObject& o = object(std::move(name));
        o.transform().setPosition(position);
        return o.addComponent<Camera>();
    }
    // The allocations `behaviour` adds to `n` frames of `frame(i)`: the engine and the
    // scripted input allocate as they queue, so the same frames run with it disabled
    // first (after a warm-up) and the difference is its own.
    template <class F>
    long allocationsAddedBy(Behaviour& behaviour, int n, F&& frame) {
        const auto over = [&] {
            const long before = allocationCount();
            for (int i = 0; i < n; ++i) frame(i);
            return allocationCount() - before;
        };
        over();
        behaviour.setEnabled(false);
        const long without = over();
        behaviour.setEnabled(true);
        return over() - without;
    }
};

}  // namespace arl::testing
