/*
 * Steps an engine that holds one JobRender component and reads back the instanced draw it leaves
 * in the draw list, comparing instance matrices with helix positions worked out by hand. The
 * fixture supplies the mesh and material; a test adds the component, advances frames and inspects
 * draw 0. Beside that, RenderJob is run directly, in parallel and in a serial loop, and the job
 * system's live arrays and the allocation count are watched over the component's life.
 */
#include "app/devscenes/JobRender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "../cameras/allocations.h"
#include "platform/core/math.h"
#include "platform/jobs/job_system.h"
#include "platform/render/draw_list.h"
#include "support/engine_fixture.h"

namespace arl::app {
namespace {

using arl::testing::EngineTest;

class JobRenderTest : public EngineTest {
protected:
    JobRender& addJobRender() {
        JobRender& render = object("Helix").addComponent<JobRender>();
        render.mesh = cube.get();
        render.mat = &material;
        return render;
    }
    const InstancedDraw& onlyDraw() const {
        // EXPECT_EQ only records a wrong count and carries on, so the element is then taken with
        // the checked at(0).
        const auto& draws = const_cast<Engine&>(engine).draws().instancedDraws();
        EXPECT_EQ(draws.size(), 1u);
        return draws.at(0);
    }
    glm::mat4 instance(std::size_t index) { return engine.draws().instanceMatrix(0, index); }

    std::unique_ptr<Mesh> cube = Mesh::makePrimitive("Cube");
    Material material{"Glow"};
};

glm::vec3 translation(const glm::mat4& m) { return glm::vec3(m[3]); }

// The angle in degrees by which `m` turns a direction at right angles to `axis`.
float turnAbout(const glm::mat4& m, glm::vec3 axis) {
    // The axis need not have unit length, but it must not be parallel to kRight: the cross product
    // would be zero there and could not be normalised.
    const glm::vec3 across = glm::normalize(glm::cross(axis, kRight));
    const glm::vec3 turned = glm::vec3(m * glm::vec4(across, 0.0f));
    // The clamp keeps rounding from pushing the cosine outside [-1, 1], where acos gives NaN. The
    // angle has no sign and lies between 0 and 180.
    return glm::degrees(std::acos(glm::clamp(glm::dot(across, turned), -1.0f, 1.0f)));
}

TEST_F(JobRenderTest, AtTimeZeroTheHelixStartsOnTheUpAxis) {
    addJobRender();
    engine.step(0.0f);
    const InstancedDraw& draw = onlyDraw();
    EXPECT_EQ(draw.mesh, cube.get());
    EXPECT_EQ(draw.material, &material);
    EXPECT_EQ(draw.subMesh, 0);
    EXPECT_EQ(draw.count, 1023);

    EXPECT_TRUE(approxEqual(translation(instance(0)), {0.0f, 3.0f, 0.0f}));
    EXPECT_EQ(instance(0), trs({0.0f, 3.0f, 0.0f}, glm::identity<glm::quat>(), glm::vec3(1.0f)))
        << "instance 0 is not turned";
    // Instance 100 sits at parameter 100 / 100 = 1: an angle of 1 radian and a depth of 3 * 1.
    const glm::vec3 p100{3.0f * std::sin(1.0f), 3.0f * std::cos(1.0f), 3.0f};
    EXPECT_TRUE(approxEqual(translation(instance(100)), p100));
    // It spins by its index in degrees about its own direction from the origin.
    const glm::mat4 m = instance(100);
    // A rotation leaves its own axis unmoved, so this fixes the axis and turnAbout then measures
    // the angle.
    EXPECT_TRUE(
        approxEqual(glm::vec3(m * glm::vec4(glm::normalize(p100), 0.0f)), glm::normalize(p100)));
    EXPECT_NEAR(turnAbout(m, p100), 100.0f, 1e-3f);
}

TEST_F(JobRenderTest, TheHelixTurnsWithTimeAndSpinsTenDegreesASecond) {
    JobRender& render = addJobRender();
    render.scale = 2.0f;
    engine.step(0.5f);
    const float t = 0.5f;
    const float u = 5.0f;  // instance 500
    const glm::vec3 p{2.0f * std::sin(u + t), 2.0f * std::cos(u + t), 2.0f * u};
    EXPECT_TRUE(approxEqual(translation(instance(500)), p));
    // 500 degrees for the index plus 10 * 0.5 for the time make 505, which acos can only see as
    // 145.
    EXPECT_NEAR(turnAbout(instance(500), p), 505.0f - 360.0f, 1e-2f);
}

TEST_F(JobRenderTest, EveryTransformMatchesASerialComputation) {
    constexpr int n = 100000;
    JobSystem& jobs = engine.jobs();
    JobArray<glm::mat4> parallel(jobs, n, Allocator::LongTerm);
    JobArray<glm::mat4> serial(jobs, n, Allocator::LongTerm);
    const RenderJob job{1.25f, parallel, 3.0f};
    jobs.scheduleParallel(job, n, 100).complete();
    RenderJob one = job;
    // The copy differs from the job only in its output, so both runs have the same inputs and
    // exact equality can be asked.
    one.output = serial;
    for (int i = 0; i < n; ++i) one.execute(i);
    for (int i = 0; i < n; ++i) ASSERT_EQ(parallel[i], serial[i]) << "index " << i;
    parallel.dispose();
    serial.dispose();
}

TEST_F(JobRenderTest, ItsArrayLivesFromEnablingToDisablingAndIsReleasedOnce) {
    JobRender& render = addJobRender();
    EXPECT_EQ(engine.jobs().liveArrays(), 1);
    frames(2);
    render.setEnabled(false);
    EXPECT_EQ(engine.jobs().liveArrays(), 0);
    render.setEnabled(true);
    frames(1);
    EXPECT_EQ(onlyDraw().count, 1023);
    // The component is enabled again here, so destroying it has to release a second array without
    // a call to setEnabled(false).
    engine.destroy(render.object());
    frames(1);
    EXPECT_EQ(engine.jobs().liveArrays(), 0);
    EXPECT_TRUE(errors().empty());
}

TEST_F(JobRenderTest, SteadyFramesAllocateNothing) {
    addJobRender();
    frames(3);
    const long before = arl::testing::allocationCount();
    frames(10);
    EXPECT_EQ(arl::testing::allocationCount(), before);
}

TEST_F(JobRenderTest, AMissingMeshIsLoggedEachFrameAndNothingDrawn) {
    JobRender& render = addJobRender();
    render.mesh = nullptr;
    frames(2);
    EXPECT_EQ(errors().size(), 2u);
    EXPECT_TRUE(engine.draws().instancedDraws().empty());
}

}  // namespace
}  // namespace arl::app
