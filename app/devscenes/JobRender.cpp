#include "app/devscenes/JobRender.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/loop/engine.h"
#include "platform/render/draw_list.h"

namespace arl::app {

namespace {

// trs(p, angleAxis(degrees, p), 1) written out here, where the compiler can see through
// it: the job runs it 100 000 times a frame and the calls cost as much as the maths.
glm::mat4 placedAndSpun(const glm::vec3& p, float degrees) {
    const float length = glm::length(p);
    glm::mat4 m(1.0f);
    if (length > 1e-12f) {
        const float half = glm::radians(degrees) * 0.5f;
        m = glm::mat4_cast(glm::quat(std::cos(half), p * (std::sin(half) / length)));
    }
    m[3] = glm::vec4(p, 1.0f);
    return m;
}

// Matrices a copy job's batch copies: a quarter of a megabyte, so each thread's share of
// the copy is a few long runs.
constexpr int kCopyBlock = 4096;

// Copies one block of the job's output into the managed array; the copy is memory
// traffic, shared among the threads as the job's own work is.
struct CopyBlockJob {
    const glm::mat4* from;
    glm::mat4* to;
    int length;

    void execute(int block) const {
        const int begin = block * kCopyBlock;
        const int end = std::min(length, begin + kCopyBlock);
        std::copy(from + begin, from + end, to + begin);
    }
};

}  // namespace

void RenderJob::execute(int i) {
    const float u = static_cast<float>(i) / 100.0f;
    const float w = u + time;
    const glm::vec3 p{scale * std::sin(w), scale * std::cos(w), scale * u};
    output[i] = placedAndSpun(p, time * 10.0f + static_cast<float>(i));
}

void JobRender::OnEnable() {
    output = JobArray<glm::mat4>(engine().jobs(), computeSize, Allocator::LongTerm);
    matrices = std::vector<glm::mat4>(static_cast<std::size_t>(computeSize));
}

void JobRender::Update() {
    const RenderJob job{static_cast<float>(engine().time().time), output, scale};
    handleCalculate = engine().jobs().scheduleParallel(job, computeSize, batchSize);
}

void JobRender::LateUpdate() {
    // At once when the job is done already; otherwise this thread helps until it is.
    handleCalculate.complete();
    const CopyBlockJob copy{output.elements().data(), matrices.data(), computeSize};
    engine()
        .jobs()
        .scheduleParallel(copy, (computeSize + kCopyBlock - 1) / kCopyBlock, 1)
        .complete();
    engine().draws().drawMeshInstanced(*mesh, 0, *mat, matrices, DrawList::kMaxInstancesPerCall);
}

void JobRender::OnDisable() { output.dispose(); }

// Disabled first, so the array is gone already; releasing it again does nothing.
void JobRender::OnDestroy() { output.dispose(); }

void JobRender::describe(Reflector& r) {
    constexpr double kMost = std::numeric_limits<std::int32_t>::max();
    r("mesh", mesh);
    r("computeSize", computeSize, Domain::between(DrawList::kMaxInstancesPerCall, kMostTransforms));
    r("batchSize", batchSize, Domain::between(1, kMost));
    r("scale", scale);
    r("mat", mat);
}

}  // namespace arl::app
