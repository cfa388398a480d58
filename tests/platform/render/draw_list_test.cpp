/*
 * Runs the engine frame by frame and checks what its DrawList has recorded: camera renders,
 * immediate-mode lines, instanced draws and timed debug lines. Scenes are built through the
 * fixture's helpers, and immediate-mode calls are made from a Drawer callback that runs after each
 * camera has rendered. The camera renders and their lines belong to one frame, so a test changes
 * the scene, advances a frame and only then reads them. Instanced draws and debug lines are added
 * between frames instead, and the next frames show how long they stay.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/time.h"
#include "platform/device/application.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "support/drawer.h"
#include "support/engine_fixture.h"
#include "support/math_expect.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Recorded draws and lines are matched to the mesh and material here by address, so a test must
// use these same objects throughout.
class DrawListTest : public EngineTest {
protected:
    Camera& camera(std::string name) { return object(std::move(name)).addComponent<Camera>(); }
    // A null mesh leaves out the MeshFilter altogether, which gives a renderer that has nothing to
    // draw.
    Renderer& renderer(std::string name, Mesh* mesh) {
        SceneObject& o = object(std::move(name));
        if (mesh) o.addComponent<MeshFilter>().setMesh(mesh);
        return o.addComponent<MeshRenderer>();
    }
    // The callback runs inside later frames() calls, once for each camera, so locals it captures
    // by reference must still exist then.
    Drawer& drawer(std::function<void(DrawList&)> draw) {
        auto& d = object("Drawer").addComponent<Drawer>();
        d.draw = std::move(draw);
        return d;
    }
    DrawList& draws() { return engine.draws(); }

    // Must stay declared before `cube`: members are initialised in declaration order, and the
    // reference is bound by dereferencing this pointer.
    std::unique_ptr<Mesh> cubeMesh = Mesh::makePrimitive("Cube");
    Mesh& cube = *cubeMesh;
    // The misuse test relies on both the name and the shader's single pass: its expected message
    // says that "Lines" has no pass 1.
    Material material{"Lines", Shader::find(Shader::kVertexColour)};
};

TEST_F(DrawListTest, EachEnabledCameraRecordsTheEnabledRenderersThatHaveAMesh) {
    Camera& first = camera("First");
    Camera& second = camera("Second");
    Renderer& box = renderer("Box", &cube);
    box.transform().setPosition({1, 2, 3});
    renderer("NoMesh", nullptr);
    renderer("Off", &cube).setEnabled(false);
    object("Hidden").setActive(false);
    // This object is active and its renderer enabled; only the inactive parent keeps it out of the
    // lists.
    renderer("Inside", &cube).object().setParent(engine.find("Hidden", false), false);

    frames(2);  // the second frame's lists replace the first's
    ASSERT_EQ(draws().cameraRenders().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const CameraRender& render = draws().cameraRenders()[i];
        EXPECT_EQ(render.camera, i == 0 ? &first : &second);
        ASSERT_EQ(render.draws.size(), 1u);
        EXPECT_EQ(render.draws[0].renderer, &box);
        EXPECT_EQ(render.draws[0].mesh, &cube);
        expectVecNear(glm::vec3(render.draws[0].localToWorld[3]), glm::vec3(1, 2, 3), 1e-6f);
    }

    // A disabled camera loses its whole record instead of leaving one with no draws.
    second.setEnabled(false);
    frames(1);
    ASSERT_EQ(draws().cameraRenders().size(), 1u);
    EXPECT_EQ(draws().cameraRenders()[0].camera, &first);
}

// The target texture outranks depth: TargetHigh at 5 still comes before ScreenLate at 1. Within
// the target group -2 precedes 5, and ScreenA and ScreenB, which keep the default depth, stay in
// the order they were created.
TEST_F(DrawListTest, CamerasWithATargetTextureRenderFirstThenByDepthEqualDepthsInCreationOrder) {
    RenderTexture view(8, 8), other(8, 8);
    Camera& screenLate = camera("ScreenLate");
    screenLate.depth = 1;
    Camera& screenA = camera("ScreenA");
    Camera& targetHigh = camera("TargetHigh");
    targetHigh.depth = 5;
    targetHigh.setTargetTexture(&view);
    Camera& screenB = camera("ScreenB");
    Camera& targetLow = camera("TargetLow");
    targetLow.depth = -2;
    targetLow.setTargetTexture(&other);
    std::vector<const Camera*> lineCameras;
    drawer([&](DrawList& gl) {
        gl.begin(PrimitiveMode::Lines);
        gl.vertex({0, 0, 0});
        gl.vertex({1, 0, 0});
        gl.end();
    });
    frames(1);
    std::vector<const Camera*> order;
    std::vector<const RenderTexture*> targets;
    for (const CameraRender& r : draws().cameraRenders()) {
        order.push_back(r.camera);
        targets.push_back(r.target);
    }
    EXPECT_THAT(order, ElementsAre(&targetLow, &targetHigh, &screenA, &screenB, &screenLate));
    EXPECT_THAT(targets, ElementsAre(&other, &view, nullptr, nullptr, nullptr));
    // The callback adds exactly one segment for each camera, so the cameras named by the lines can
    // be compared one to one with the render order.
    for (const LineSegment& l : draws().lines()) lineCameras.push_back(l.camera);
    EXPECT_EQ(lineCameras, order) << "each camera's after-render lines follow it";
}

TEST_F(DrawListTest, ACameraWithATargetTextureTakesItsPixelsAndAspectFromTheTexture) {
    engine.application().setScreenSize(100, 200);
    RenderTexture view(64, 32);
    Camera& c = camera("Portal");
    c.rect = {0.5f, 0.0f, 0.5f, 1.0f};
    // The rectangle is x, y, width and height in pixels: half of the 100 wide screen gives x 50
    // and width 50, at the full height of 200.
    EXPECT_EQ(c.pixelRect(), glm::vec4(50, 0, 50, 200));
    c.setTargetTexture(&view);
    EXPECT_EQ(c.pixelRect(), glm::vec4(32, 0, 32, 32));
    // The aspect follows the camera's own 32 x 32 part of the texture, not the 2 to 1 shape of the
    // whole texture.
    EXPECT_FLOAT_EQ(c.aspect(), 1.0f);
}

TEST_F(DrawListTest, AfterRenderCallbacksRunOnceAfterEachCameraAndTheirLinesNameIt) {
    Camera& first = camera("First");
    Camera& second = camera("Second");
    std::vector<std::size_t> rendersSoFar;
    drawer([&](DrawList& gl) {
        // The camera that has just rendered is already counted here, so the callback sees 1 and
        // then 2, not 0 and 1.
        rendersSoFar.push_back(gl.cameraRenders().size());
        gl.begin(PrimitiveMode::Lines);
        gl.vertex({0, 0, 0});
        gl.vertex({1, 0, 0});
        gl.end();
    });
    frames(1);
    EXPECT_THAT(rendersSoFar, ElementsAre(1u, 2u));
    ASSERT_EQ(draws().lines().size(), 2u);
    EXPECT_EQ(draws().lines()[0].camera, &first);
    EXPECT_EQ(draws().lines()[1].camera, &second);
    frames(1);
    EXPECT_EQ(draws().lines().size(), 2u);  // cleared at the frame's start
}

TEST_F(DrawListTest, CamerasRenderedComesOnceAFrameWithItsWholeListsBeforeTheDestroyedGo) {
    camera("First");
    camera("Second");
    drawer([](DrawList& gl) {
        gl.begin(PrimitiveMode::Lines);
        gl.vertex({0, 0, 0});
        gl.vertex({1, 0, 0});
        gl.end();
    });
    Renderer& box = renderer("Box", &cube);
    // The handle can be asked whether the renderer still exists after its object is destroyed,
    // when the reference `box` may no longer be used.
    const WeakHandle<Renderer> handle(box);
    std::vector<std::string> seen;
    draws().camerasRendered.add([&] {
        seen.push_back(fmt::format("{} renders, {} lines, box {}", draws().cameraRenders().size(),
                                   draws().lines().size(), handle.alive() ? "alive" : "gone"));
    });
    // Destruction is deferred: the object still exists when camerasRendered fires in the next
    // frame and is gone once that frame ends. Listeners can therefore still follow the renderer
    // pointers in the recorded draws.
    engine.destroy(box.object());
    frames(1);
    EXPECT_THAT(seen, ElementsAre("2 renders, 2 lines, box alive"));
    EXPECT_FALSE(handle.alive());
}

TEST_F(DrawListTest, TheMatrixStackTakesVerticesToTheWorldAndRestoresWhatWasPushed) {
    camera("Camera");
    const glm::mat4 move = glm::translate(glm::mat4(1.0f), {10, 0, 0});
    const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {0, 0, 1});
    drawer([&](DrawList& gl) {
        gl.setPass(material, 0);
        gl.color({1, 0, 0, 1});
        gl.pushMatrix();
        gl.multMatrix(move);
        gl.pushMatrix();
        gl.multMatrix(turn);  // applied first: turn, then move
        gl.begin(PrimitiveMode::Lines);
        gl.vertex({0, 0, 0});
        // The colour is taken at each vertex, so the first end keeps red and only the second
        // becomes blue.
        gl.color({0, 0, 1, 1});
        gl.vertex({1, 0, 0});
        gl.end();
        // Removes only the turn. The move stays in force, so the next line's end goes from (1, 0,
        // 0) to (11, 0, 0).
        gl.popMatrix();
        gl.begin(PrimitiveMode::Lines);
        gl.vertex({0, 0, 0});
        gl.vertex({1, 0, 0});
        gl.vertex({5, 5, 5});  // no partner: dropped
        gl.end();
        gl.popMatrix();
        gl.pushMatrix();  // left pushed: the next camera starts afresh anyway
    });
    frames(1);
    ASSERT_EQ(draws().lines().size(), 2u);
    const LineSegment& turned = draws().lines()[0];
    expectVecNear(turned.from, glm::vec3(10, 0, 0), 1e-5f);
    // The vertex (1, 0, 0) turns to (0, 1, 0) and then moves to (10, 1, 0). In the opposite order
    // it would land at (0, 11, 0).
    expectVecNear(turned.to, glm::vec3(10, 1, 0), 1e-5f);
    EXPECT_EQ(turned.colour, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(turned.toColour, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(turned.material, &material);
    expectVecNear(draws().lines()[1].to, glm::vec3(11, 0, 0), 1e-5f);
    EXPECT_EQ(draws().currentMatrix(), glm::mat4(1.0f));
}

TEST_F(DrawListTest, MisusedImmediateModeIsAnErrorInTheLogAndTheNextCameraStartsClean) {
    camera("First");
    camera("Second");
    int calls = 0;
    drawer([&](DrawList& gl) {
        // Two cameras over three frames give six calls, numbered 0 to 5; the last one does
        // nothing. Each misuse is logged and not thrown, so the frames carry on to the next case.
        switch (calls++) {
            case 0:
                gl.begin(PrimitiveMode::Lines);
                gl.begin(PrimitiveMode::Lines);
                break;
            case 1:  // begun lines of the camera before are forgotten
                gl.begin(PrimitiveMode::Lines);
                gl.end();
                gl.popMatrix();
                break;
            case 2: gl.vertex({0, 0, 0}); break;
            case 3: gl.end(); break;
            case 4: gl.setPass(material, 1); break;
            default: break;
        }
    });
    frames(3);
    EXPECT_THAT(errors(),
                ElementsAre(HasSubstr("begin: lines are already begun; end them first"),
                            HasSubstr("popMatrix: the matrix stack is empty"),
                            HasSubstr("vertex: no begin(Lines) before it"),
                            HasSubstr("end: nothing was begun"),
                            HasSubstr("setPass: material \"Lines\" has no pass 1 (it has 1)")));
}

TEST_F(DrawListTest, InstancedCallsDrawUpTo1023MatricesAndRefuseMoreDrawingNothing) {
    // One more matrix than a call may draw, so that a count of 1024 is refused for the limit and
    // not because the span is too short.
    std::vector<glm::mat4> matrices(1024, glm::mat4(1.0f));
    // Marks the last instance allowed, so reading index 1022 back cannot succeed by finding some
    // other identity matrix.
    matrices[1022] = glm::translate(glm::mat4(1.0f), {0, 0, 7});
    frames(1);
    draws().drawMeshInstanced(cube, 0, material, matrices, 1023);
    ASSERT_EQ(draws().instancedDraws().size(), 1u);
    EXPECT_EQ(draws().instancedDraws()[0].count, 1023);
    EXPECT_EQ(draws().instanceMatrix(0, 1022), matrices[1022]);
    EXPECT_THROW(draws().instanceMatrix(0, 1023), std::out_of_range);
    EXPECT_THROW(draws().instanceMatrix(1, 0), std::out_of_range);

    struct Case {
        int subMesh;
        int count;
        const char* message;
    };
    for (const Case& c : {
             Case{0, 1024,
                  "drawMeshInstanced: 1024 instances in one call; a call draws at most 1023"},
             Case{0, -1, "drawMeshInstanced: the instance count -1 is negative"},
             Case{1, 1, "drawMeshInstanced: mesh \"Cube\" has no sub-mesh 1 (it has 1)"},
         }) {
        try {
            draws().drawMeshInstanced(cube, c.subMesh, material, matrices, c.count);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // Here the count is within the limit, but the span holds only 3 matrices for 4 instances.
    EXPECT_THROW(draws().drawMeshInstanced(cube, 0, material, std::span(matrices).first(3), 4),
                 std::invalid_argument);
    // The four refused calls have left nothing behind: both sizes are still those of the one
    // accepted draw.
    EXPECT_EQ(draws().instancedDraws().size(), 1u);
    EXPECT_EQ(draws().instanceMatrices().size(), 1023u);

    frames(1);
    EXPECT_THAT(draws().instancedDraws(), IsEmpty());
}

TEST_F(DrawListTest, DebugLinesStayForTheirDurationOfScaledTime) {
    constexpr float dt = 0.125f;  // exact in binary, so the deadlines fall on frames
    frames(1, dt);
    draws().debugLine({0, 0, 0}, {0, 1, 0}, {0, 1, 0, 1}, 0.5f);
    draws().debugLine({0, 0, 0}, {1, 0, 0}, {0, 1, 0, 1}, 0.0f);  // this frame only
    EXPECT_EQ(draws().debugLines().size(), 2u);
    std::vector<std::size_t> counts;
    // With 0.125 s a frame, the clock reads 0.25, 0.375, 0.5 and 0.625. The longer line is dropped
    // in the frame that reaches its deadline of 0.625, not in the one after.
    for (int i = 0; i < 4; ++i) {
        frames(1, dt);
        counts.push_back(draws().debugLines().size());
    }
    EXPECT_THAT(counts, ElementsAre(1u, 1u, 1u, 0u));  // gone at 0.125 + 0.5 s

    // At half speed a frame adds only 0.0625 s, so 0.5 s takes eight frames: after seven just
    // 0.4375 s have passed and the line is still there.
    engine.timeSettings().timeScale = 0.5f;
    draws().debugLine({0, 0, 0}, {0, 1, 0}, {0, 1, 0, 1}, 0.5f);
    frames(7, dt);
    EXPECT_EQ(draws().debugLines().size(), 1u);
    frames(1, dt);
    EXPECT_THAT(draws().debugLines(), IsEmpty());
}

}  // namespace
}  // namespace arl::testing
