/*
 * Runs a single job over two temporary arrays from Start and logs the first result.
 */
#include "app/devscenes/jobvemmo.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/log_format.h"
#include "platform/core/time.h"
#include "platform/jobs/job_system.h"
#include "platform/loop/engine.h"

namespace arl::app {

void VelocityJob::execute() {
    for (int i = 0; i < position.length(); ++i) position[i] = position[i] + velocity[i] * deltaTime;
}

void jobvemmo::Start() {
    JobSystem& jobs = engine().jobs();
    JobArray<glm::vec3> position(jobs, 500, Allocator::LongTerm);
    JobArray<glm::vec3> velocity(jobs, 500, Allocator::LongTerm);
    std::ranges::fill(velocity.elements(), glm::vec3(0.0f, 10.0f, 0.0f));
    // Completing here makes Start wait for the worker, which must finish before position[0] is
    // read and the arrays are disposed. A 0.02 s frame raises each y by 0.2.
    jobs.schedule(VelocityJob{velocity, position, engine().time().deltaTime}).complete();
    engine().log().write(*this, logValue(position[0]));
    position.dispose();
    velocity.dispose();
}

}  // namespace arl::app
