#pragma once

#include <string_view>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/jobs/job_array.h"

namespace arl::app {

// Moves every position by its velocity over `deltaTime`.
struct VelocityJob {
    JobArray<glm::vec3> velocity;
    JobArray<glm::vec3> position;
    float deltaTime = 0.0f;

    void execute();
};

// A one-shot job before the first frame: 500 positions moved by (0, 10, 0) over one
// frame time on a worker, the first one logged; everything it allocates is released
// before Start returns.
class jobvemmo : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "jobvemmo";

    void Start() override;
};

}  // namespace arl::app
