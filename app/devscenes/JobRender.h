#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/jobs/job_array.h"
#include "platform/jobs/job_system.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace arl::app {

// The transform of each index on a helix of radius `scale` along z that turns at one
// radian per second, each instance spinning about its own direction from the origin.
struct RenderJob {
    float time = 0.0f;
    JobArray<glm::mat4> output;
    float scale = 0.0f;

    void execute(int i);
};

// Computes `computeSize` instance transforms on the worker threads every frame and draws
// the first 1023 of them, the most one instanced call draws.
class JobRender : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "JobRender";

    Ref<Mesh> mesh;
    // Ten times the default at most: two arrays of 64 MB, filled every frame.
    static constexpr std::int32_t kMostTransforms = 1'000'000;

    std::int32_t computeSize = 100000;  // at least 1023, the instances drawn
    std::int32_t batchSize = 100;
    float scale = 3.0f;
    Ref<Material> mat;

    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void describe(Reflector& r) override;

private:
    // Run-time state only: made when enabled, so copies and content never carry it.
    JobArray<glm::mat4> output;
    ScheduledJob handleCalculate;
    std::vector<glm::mat4> matrices;
};

}  // namespace arl::app
