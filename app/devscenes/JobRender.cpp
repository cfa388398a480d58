#include "app/devscenes/JobRender.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/loop/engine.h"
#include "platform/render/draw_list.h"

namespace arl::app {

void RenderJob::execute(int i) {
    const float u = static_cast<float>(i) / 100.0f;
    const float w = u + time;
    const glm::vec3 p{scale * std::sin(w), scale * std::cos(w), scale * u};
    const glm::quat r = angleAxis(time * 10.0f + static_cast<float>(i), p);
    output[i] = trs(p, r, glm::vec3(1.0f));
}

void JobRender::OnEnable() {
    output = NativeArray<glm::mat4>(engine().jobs(), computeSize, Allocator::LongTerm);
    matrices = std::vector<glm::mat4>(static_cast<std::size_t>(computeSize));
}

void JobRender::Update() {
    const RenderJob job{static_cast<float>(engine().time().time), output, scale};
    handleCalculate = engine().jobs().scheduleParallel(job, computeSize, batchSize);
}

void JobRender::LateUpdate() {
    // At once when the job is done already; otherwise this thread helps until it is.
    handleCalculate.complete();
    std::ranges::copy(output.elements(), matrices.begin());
    engine().draws().drawMeshInstanced(*mesh, 0, *mat, matrices, DrawList::kMaxInstancesPerCall);
}

void JobRender::OnDisable() { output.dispose(); }

// Disabled first, so the array is gone already; releasing it again does nothing.
void JobRender::OnDestroy() { output.dispose(); }

void JobRender::describe(Reflector& r) {
    constexpr double kMost = std::numeric_limits<std::int32_t>::max();
    r("mesh", mesh);
    r("computeSize", computeSize, Domain::between(DrawList::kMaxInstancesPerCall, kMost));
    r("batchSize", batchSize, Domain::between(1, kMost));
    r("scale", scale);
    r("mat", mat);
}

}  // namespace arl::app
