/*
 * Gives animation tests a controller parsed from JSON text and an animator that uses it, going
 * through the content reader instead of assembling the controller by hand.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/content/content_folder.h"
#include "platform/content/content_source.h"
#include "platform/content/content_types.h"
#include "platform/loop/engine.h"

namespace arl::testing {

// An animator controller read from its asset file's JSON into the engine's assets, as
// content reads it; a fault fails the test.
inline AnimatorController& readController(Engine& engine, std::string_view json,
                                          const std::string& path = "animators/test") {
    auto types = std::make_shared<ContentTypes>();
    registerPlatformTypes(*types);
    ContentFolder folder(engine, types, std::make_shared<MemorySource>());
    ContentErrors errors;
    // The cast gives null both when nothing was read and when the asset is of another type.
    auto* controller =
        dynamic_cast<AnimatorController*>(folder.readAsset(path, json, errors).asset);
    // A reference must be returned, so without a controller the test is ended by an exception.
    // Errors reported alongside a usable controller merely record a failure, and the test goes on.
    if (!controller) throw std::runtime_error("no controller: " + errors.summary());
    EXPECT_TRUE(errors.empty()) << errors.summary();
    return *controller;
}

inline Animator& addAnimator(SceneObject& object, AnimatorController& controller) {
    auto& animator = object.addComponent<Animator>();
    animator.setController(&controller);
    return animator;
}

}  // namespace arl::testing
