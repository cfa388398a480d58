/*
 * Draws small scenes offscreen and checks the pixels that come back, from lit meshes, shaders and
 * particles to lines, cameras and the screen overlay. A test sets up objects through the fixture's
 * helpers, takes a picture with snap(), and reads it with at() for exact channels or hue() for the
 * dominant one; a few compare the whole picture with a stored golden instead. Components are given
 * plain pointers to meshes and materials, so the fixture or the test has to keep those alive while
 * pictures are taken. GlOverlay adds a canvas to the same camera scene, and pixel rows count from
 * the bottom throughout.
 */
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "platform/device/application.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/gl/gl_frame_renderer.h"
#include "platform/render/gl/gl_object.h"
#include "platform/render/gl/screen_capture.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_texture.h"
#include "platform/render/renderer.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/gl_picture.h"
#include "support/golden_picture.h"

namespace arl::testing {
namespace {

// Each channel is fully on or off, so hue() can tell red, green and blue apart even after shading.
// White ties in all three channels and hue() reports it as 0, the same as red.
const glm::vec4 kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};

// A camera at the origin's -z side looking along +z at a square screen; each test adds
// what it draws.
class GlRender : public GlPictureTest {
protected:
    // From z = -1 a quad at z = 0 is one unit away. Half the view there is tan(30°) = 0.577 high,
    // so the quad's half side of 0.5 reaches 0.5 / 0.577 * 48, about 42 pixels, from the centre at
    // 48. The sample points in the tests follow from this sum.
    GlRender() {
        SceneObject& eye = object("Camera");
        eye.transform().setPosition({0, 0, -1});
        camera = &eye.addComponent<Camera>();
    }

    // The fixture keeps a reference of its own, because the renderer is only handed a plain
    // pointer and the test's local may go earlier. Tests that construct a Material with another
    // shader add it to `materials` themselves for the same reason.
    std::shared_ptr<Material> material(const glm::vec4& colour) {
        auto m = std::make_shared<Material>("Surface");
        m->setColor("_Color", colour);
        materials.push_back(m);
        return m;
    }
    // The material must outlive the drawing, as only its address is passed on. The cast is there
    // because setSharedMaterial takes a non-const pointer. Returning the renderer lets a caller
    // carry on to its object's transform in the same statement.
    MeshRenderer& shape(std::string_view mesh, const Material& m, glm::vec3 position = {}) {
        SceneObject& o = object(std::string(mesh));
        o.transform().setPosition(position);
        o.addComponent<MeshFilter>().setMesh(builtinMesh(engine.assets(), mesh));
        auto& renderer = o.addComponent<MeshRenderer>();
        renderer.setSharedMaterial(const_cast<Material*>(&m));
        return renderer;
    }
    // A texture one pixel high, in the given colours from the left.
    std::shared_ptr<Texture> stripes(std::initializer_list<glm::vec4> colours) {
        // Each colour gets an equal share of the width: with two, the first covers u from 0 to
        // 0.5. apply() has to follow the last setPixel, since pixels that are set but not applied
        // are not sampled.
        auto t = std::make_shared<Texture>(static_cast<int>(colours.size()), 1);
        int x = 0;
        for (const glm::vec4& c : colours) t->setPixel(x++, 0, c);
        t->apply();
        return t;
    }

    Camera* camera = nullptr;
    // Holds the materials whose plain pointers the mesh renderers were given.
    std::vector<std::shared_ptr<Material>> materials;
};

glm::ivec4 at(const Picture& image, int x, int y) {
    const std::uint8_t* p = image.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// The strongest colour channel at a pixel: 0 red, 1 green, 2 blue; -1 where all are dark.
int hue(const Picture& image, int x, int y) {
    // Ties go to red, then green, so grey and white count as 0. Anything whose strongest channel
    // is below 40 of 255 counts as dark, which means a dimly lit colour can also give -1.
    const glm::ivec4 p = at(image, x, y);
    const int strongest = std::max({p.x, p.y, p.z});
    if (strongest < 40) return -1;
    return p.x == strongest ? 0 : p.y == strongest ? 1 : 2;
}

// The unequal tint in the three channels makes a swap between them show up in the picture. The
// camera moves back to 2.5 units so that the turned cube, whose corners reach 0.87 from its
// centre, fits in view.
TEST_F(GlRender, ALitTexturedCubeMatchesItsGoldenPicture) {
    auto m = material({1.0f, 0.9f, 0.8f, 1.0f});
    auto checker = std::make_shared<Texture>(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) checker->setPixel(x, y, (x + y) % 2 ? kWhite : kBlue);
    checker->apply();
    m->setMainTexture(checker);
    camera->transform().setPosition({0, 0, -2.5f});
    shape("Cube", *m).object().transform().setEulerAngles({30, 45, 0});

    expectMatchesGolden(snap(), "lit_textured_cube");
}

TEST_F(GlRender, TheMainTextureRepeatsWithItsOffsetAndScale) {
    auto m = material(kWhite);
    m->setMainTexture(stripes({kRed, kGreen}));
    shape("Quad", *m);
    // The quad spans the screen's middle 83 pixels; these sample its left and right
    // quarters, then its eighths.
    const int quarter = 48 - 21, threeQuarters = 48 + 21;
    // The quad's left edge is near pixel 6.5, so pixel 27 lies at u = 0.25, in the red half, and
    // pixel 69 at u = 0.75, in the green half.
    Picture image = snap();
    EXPECT_EQ(hue(image, quarter, 48), 0);
    EXPECT_EQ(hue(image, threeQuarters, 48), 1);

    // The offset is added to u: 0.25 becomes 0.75, which is green, and 0.75 becomes 1.25, which
    // repeats as 0.25 and is red.
    m->setTextureOffset(Material::kMainTexture, {0.5f, 0.0f});
    image = snap();
    EXPECT_EQ(hue(image, quarter, 48), 1) << "the offset moves the texture half along";
    EXPECT_EQ(hue(image, threeQuarters, 48), 0) << "and wraps it round";

    // The offset goes back to zero first, so that what follows shows the scale alone.
    m->setTextureOffset(Material::kMainTexture, {0.0f, 0.0f});
    m->setTextureScale(Material::kMainTexture, {2.0f, 1.0f});
    image = snap();
    // With u doubled, pixel 17 (u 0.125) samples 0.25, red, and pixel 58 (u 0.625) samples 1.25,
    // red again in the second copy. The green sample sits 6 pixels right of the quarter, because u
    // 0.25 doubles to 0.5, exactly on the border between the stripes.
    const int eighth = 48 - 31, fifthEighth = 48 + 10;
    EXPECT_EQ(hue(image, eighth, 48), 0);
    EXPECT_EQ(hue(image, quarter + 6, 48), 1);
    EXPECT_EQ(hue(image, fifthEighth, 48), 0) << "the second copy of the texture";
}

// The surface is pure red, so whatever green appears comes from the emission. Half of 255 is
// 127.5, hence 128 give or take one; the light does not dim it.
TEST_F(GlRender, EmissionAddsItsColourOnlyWhileItsKeywordIsOn) {
    auto m = material(kRed);
    m->setColor("_EmissionColor", {0.0f, 0.5f, 0.0f, 1.0f});
    shape("Quad", *m);
    EXPECT_EQ(at(snap(), 48, 48).y, 0);
    m->enableKeyword("_EMISSION");
    EXPECT_NEAR(at(snap(), 48, 48).y, 128, 1);
}

// The glass is the nearer quad, and the green one, though smaller at twice the distance, still
// covers the centre. The thresholds are low because both colours are shaded and mixed. The alpha
// check matters because blending a source of alpha 0.5 could otherwise leave the picture itself
// partly transparent.
TEST_F(GlRender, ATranslucentSurfaceBlendsOverWhatIsBehindItAndThePictureStaysOpaque) {
    auto behind = material(kGreen);
    auto glass = material({1.0f, 0.0f, 0.0f, 0.5f});
    shape("Quad", *behind, {0, 0, 1});
    shape("Quad", *glass);
    const glm::ivec4 through = at(snap(), 48, 48);
    EXPECT_GT(through.x, 40);
    EXPECT_GT(through.y, 40);
    EXPECT_EQ(through.w, 255);
}

// The material never gets a `_Color`, so equal channels in the result show that the default is
// neutral. Turned by 45 degrees, the cube has an upright edge at column 48, and the samples lie
// ten pixels to each side of it, one on each visible face.
TEST_F(GlRender, ShadingFollowsTheLightAndAnUnsetColourIsWhite) {
    auto plain = std::make_shared<Material>("Plain");
    materials.push_back(plain);
    shape("Cube", *plain).object().transform().setEulerAngles({0, 45, 0});
    camera->transform().setPosition({0, 0, -3});
    const Picture image = snap();
    // Two faces show; the light comes from the right, so the right one is brighter.
    const glm::ivec4 left = at(image, 38, 48), right = at(image, 58, 48);
    EXPECT_EQ(left.x, left.z) << "white light on a white surface stays grey";
    EXPECT_GT(right.x, left.x + 20);
    EXPECT_EQ(at(image, 2, 2), glm::ivec4(0, 0, 0, 255)) << "the background";
}

// The plane is turned upright to face the camera. The rectangle is x, y, width and height as
// fractions of the screen, so this one starts at column 48; the two samples fall at the middle of
// the right half and well inside the left.
TEST_F(GlRender, ACameraDrawsOnlyInItsRectangle) {
    auto m = material(kWhite);
    shape("Plane", *m, {0, 0, 1}).object().transform().setEulerAngles({-90, 0, 0});
    camera->rect = {0.5f, 0.0f, 0.5f, 1.0f};
    const Picture image = snap();
    EXPECT_EQ(hue(image, 20, 48), -1) << "left of the camera's rectangle";
    EXPECT_GT(at(image, 72, 48).x, 100) << "inside it";
}

// A window's picture: the frame drawn by a renderer of its own straight into a framebuffer
// of `surface` pixels, placed there, and read back.
Picture drawPlaced(const FrameDescription& frame, glm::ivec2 surface,
                   gl::SurfacePlacement placement) {
    // The framebuffer has to be bound before the loop below, since glFramebufferRenderbuffer
    // attaches to whichever one is bound.
    gl::Framebuffer framebuffer = gl::makeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.id());
    gl::Renderbuffer colour = gl::makeRenderbuffer(), depth = gl::makeRenderbuffer();
    for (auto [buffer, format, attachment] :
         {std::tuple{colour.id(), GL_RGBA8, GL_COLOR_ATTACHMENT0},
          std::tuple{depth.id(), GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT}}) {
        glBindRenderbuffer(GL_RENDERBUFFER, buffer);
        glRenderbufferStorage(GL_RENDERBUFFER, format, surface.x, surface.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
    }
    // Callers pass 0 for the framebuffer, because the real id exists only once it has been made
    // here.
    placement.framebuffer = framebuffer.id();
    // A fresh renderer shares no uploaded meshes or textures with the fixture's capture, so the
    // frame description has to be enough to draw from.
    gl::GlFrameRenderer renderer;
    renderer.drawOnSurface(frame, gl::ScreenCapture::kBackground, placement);
    Picture image(surface.x, surface.y);
    // Bound again because glReadPixels reads from the current framebuffer, and this must not
    // depend on what the renderer left bound.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.id());
    // Rows are written without padding, as the picture's byte array expects, whatever alignment
    // was set before.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, surface.x, surface.y, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return image;
}

// At half size and off the corner, the camera's rectangle, its background picture and what
// it sees land where the screen's picture has them, scaled; around them is the border. At
// the screen's own size the picture is the screen's, pixel for pixel.
TEST_F(GlRender, PlacedOnASurfaceTheFrameIsScaledIntoItsRectangle) {
    camera->rect = {0.5f, 0.0f, 0.5f, 1.0f};
    // Green on the left and blue on the right, with a red cube in front, give each part of the
    // picture a hue of its own to compare by.
    auto background = std::make_shared<Picture>(2, 1);
    const std::uint8_t colours[2][4] = {{0, 255, 0, 255}, {0, 0, 255, 255}};
    for (int x = 0; x < 2; ++x) std::copy_n(colours[x], 4, background->pixel(x, 0));
    camera->setBackground(background);
    auto m = material(kRed);
    shape("Cube", *m, {0, 0, 2}).object().transform().setLocalScale({0.3f, 0.3f, 0.3f});
    const Picture screen = snap();

    // drawPlaced is handed the fixture's frame, so it comes after snap(). At full size with no
    // offset nothing is resampled, which is why the bytes can be compared exactly.
    EXPECT_EQ(drawPlaced(frame, {kSide, kSide}, {0, {0, 0, kSide, kSide}, {0, 0, 0, 1}}).rgba,
              screen.rgba);

    // On the 64 by 56 surface the picture takes up columns 10 to 57 and rows 4 to 51, which leaves
    // a border of cyan on every side. Cyan is used by nothing in the scene.
    const glm::ivec2 offset{10, 4};
    constexpr int kHalf = kSide / 2;
    const glm::vec4 border{0.0f, 1.0f, 1.0f, 1.0f};
    const Picture placed = drawPlaced(frame, {64, 56}, {0, {offset, kHalf, kHalf}, border});
    int compared = 0;
    for (int y = 0; y < placed.height; ++y)
        for (int x = 0; x < placed.width; ++x) {
            // A placed pixel (x, y) stands for the two by two screen pixels that start at twice
            // its distance from the offset: (12, 5) gives p = (2, 1) and so the block at (4, 2).
            const glm::ivec2 p = glm::ivec2(x, y) - offset;
            if (p.x < 0 || p.y < 0 || p.x >= kHalf || p.y >= kHalf) {
                ASSERT_EQ(at(placed, x, y), glm::ivec4(0, 255, 255, 255)) << x << "," << y;
                continue;
            }
            // Where the screen's two by two pixels agree, the placed pixel shows them.
            const int h = hue(screen, 2 * p.x, 2 * p.y);
            // A block that straddles an edge between colours has no single hue to expect, so it is
            // left out.
            if (h != hue(screen, 2 * p.x + 1, 2 * p.y) || h != hue(screen, 2 * p.x, 2 * p.y + 1) ||
                h != hue(screen, 2 * p.x + 1, 2 * p.y + 1))
                continue;
            EXPECT_EQ(hue(placed, x, y), h) << "placed " << x << "," << y;
            ++compared;
        }
    // Without this the loop could pass by skipping nearly everything; at least 1729 of the 2304
    // pixels must have been compared.
    EXPECT_GT(compared, kHalf * kHalf * 3 / 4) << "most of the picture is compared";
}

// Stripes red, green, blue, white from the left, four times as wide as the screen is:
// only the middle two show, and what the camera sees is drawn over them.
TEST_F(GlRender, ABackgroundPictureCoversTheCameraKeepingItsProportions) {
    // Fitted to the screen's height, the picture is four screens wide and each stripe is one.
    // Centred, the screen shows the right half of the green stripe and the left half of the blue,
    // which meet at column 48. This local name hides the fixture's stripes(), which makes a
    // Texture rather than a Picture.
    auto stripes = std::make_shared<Picture>(4, 1);
    const std::uint8_t colours[4][4] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    for (int x = 0; x < 4; ++x) std::copy_n(colours[x], 4, stripes->pixel(x, 0));
    camera->setBackground(stripes);
    auto m = material(kRed);
    shape("Cube", *m, {0, 0, 2}).object().transform().setLocalScale({0.3f, 0.3f, 0.3f});
    const Picture image = snap();
    // One row near the bottom and one near the top, so a picture fitted to the width, with bands
    // above and below, would fail.
    for (int y : {4, 91}) {
        EXPECT_EQ(hue(image, 4, y), 1) << "the second stripe at the left edge, row " << y;
        EXPECT_EQ(hue(image, 91, y), 2) << "the third at the right edge, row " << y;
    }
    EXPECT_EQ(hue(image, 48, 48), 0) << "the cube in front of it";

    camera->setBackground(nullptr);
    EXPECT_EQ(hue(snap(), 4, 4), -1) << "gone with it";
}

TEST_F(GlRender, InstancedDrawsAndLinesAreDrawn) {
    auto m = material(kBlue);
    // A frame is run first and the draws are recorded by hand after it; draw() then takes the
    // picture where other tests call snap().
    frames(1);
    DrawList& draws = engine.draws();
    const Mesh& cube = *builtinMesh(engine.assets(), "Cube");
    // Five units away, an offset of 1.5 lands about 25 pixels from the centre, so the samples at
    // 23 fall on the cubes. Their inner edges stay about 18 pixels out and leave the middle dark.
    const glm::mat4 matrices[] = {glm::translate(glm::mat4(1), glm::vec3(-1.5f, 0, 4)),
                                  glm::translate(glm::mat4(1), glm::vec3(1.5f, 0, 4))};
    draws.drawMeshInstanced(cube, 0, *m, matrices, 2);
    // The colour is set before the vertices that are to carry it, and the vertices are taken in
    // pairs, one line for each.
    draws.begin(PrimitiveMode::Lines);
    draws.color(kRed);
    draws.vertex3(-1, 0.5f, 0);
    draws.vertex3(1, 0.5f, 0);
    draws.end();
    draws.debugLine({-1, -0.5f, 0}, {1, -0.5f, 0}, kGreen, 1.0f);

    const Picture image = draw();
    EXPECT_EQ(hue(image, 48 - 23, 48), 2) << "the left instance";
    EXPECT_EQ(hue(image, 48 + 23, 48), 2) << "the right instance";
    EXPECT_EQ(hue(image, 48, 48), -1) << "nothing between them";
    // Counts the hits in three neighbouring rows, because a thin line may fall on the row next to
    // the one worked out: 0.5 / 0.577 * 48 is 41.6, not a whole number of pixels.
    const auto row = [&](int y, int channel) {
        int found = 0;
        for (int dy = -1; dy <= 1; ++dy) found += hue(image, 48, y + dy) == channel ? 1 : 0;
        return found;
    };
    // Lines 0.5 above and below the centre, 1 in front of the camera, where tan(30°) is
    // half the screen: 42 pixels from the middle.
    EXPECT_GT(row(48 + 42, 0), 0) << "the immediate line, in its vertex colour";
    EXPECT_GT(row(48 - 42, 1), 0) << "the debug line";
}

// The middle picture is the telling one: the texture's pixel is already green, yet the picture
// must still show the red that was last applied.
TEST_F(GlRender, ATextureIsUploadedAgainOnlyWhenItIsApplied) {
    auto m = material(kWhite);
    auto texture = stripes({kRed});
    m->setMainTexture(texture);
    shape("Quad", *m);
    EXPECT_EQ(hue(snap(), 48, 48), 0);
    texture->setPixel(0, 0, kGreen);
    EXPECT_EQ(hue(snap(), 48, 48), 0) << "a pixel set but not applied is not sampled";
    texture->apply();
    EXPECT_EQ(hue(snap(), 48, 48), 1);
}

TEST_F(GlRender, AFrameDrawnAgainWithNothingChangedUploadsNothingAndAChangeUploadsOnlyItself) {
    auto m = material(kWhite);
    auto texture = stripes({kRed});
    m->setMainTexture(texture);
    // A mesh of the test's own, copied from the built-in quad, so that it can be changed later
    // without touching the shared one.
    Mesh quad("Quad");
    const Mesh& builtin = *builtinMesh(engine.assets(), "Quad");
    quad.setGeometry(builtin.vertices(), builtin.indices());
    quad.setUV(builtin.uv());
    SceneObject& o = object("Shape");
    o.addComponent<MeshFilter>().setMesh(&quad);
    o.addComponent<MeshRenderer>().setSharedMaterial(m.get());
    // What this picture looks like is not checked; it is here so that an upload of a background
    // can be counted.
    auto picture = std::make_shared<Picture>(1, 1);
    camera->setBackground(picture);
    // The second camera stands where the first does and sees the same quad, so a mesh uploaded
    // once per camera would be counted twice.
    SceneObject& second = object("Second");
    second.transform().setPosition({0, 0, -1});
    second.addComponent<Camera>();

    EXPECT_EQ(hue(snap(), 48, 48), 0);
    // The counts run on over the whole life of the capture and are not reset by a frame, so the
    // later checks compare totals: a texture count of 2 means one more upload.
    const gl::UploadCounts first = capture.uploads();
    EXPECT_EQ(first.meshes, 1) << "once, though two cameras draw it";
    EXPECT_EQ(first.textures, 1);
    EXPECT_EQ(first.pictures, 1);
    snap();
    EXPECT_EQ(capture.uploads().total(), first.total()) << "the next frame changes nothing";

    // Only the texture changes here, so its count goes from 1 to 2 while the mesh stays at 1.
    texture->setPixel(0, 0, kGreen);
    texture->apply();
    EXPECT_EQ(hue(snap(), 48, 48), 1);
    EXPECT_EQ(capture.uploads().textures, 2);
    EXPECT_EQ(capture.uploads().meshes, 1);

    // Dropping the texture coordinates changes the mesh alone; the texture and the background keep
    // their counts.
    quad.setUV({});
    snap();
    EXPECT_EQ(capture.uploads().meshes, 2);
    EXPECT_EQ(capture.uploads().textures, 2);
    EXPECT_EQ(capture.uploads().pictures, 1);
}

// A texture made where a gone one was, at the same version, is not taken for it.
TEST_F(GlRender, ATextureMadeAtAGoneOnesAddressIsUploadedAfresh) {
    auto m = material(kWhite);
    std::optional<Texture> slot;
    // The optional keeps its storage, so each new texture is built at the address of the last one,
    // and each is applied exactly once. The shared pointer has an empty deleter because the slot
    // owns the texture. A renderer that knew textures by address and apply count alone would still
    // show red after the second call.
    const auto place = [&](const glm::vec4& colour) {
        slot.reset();
        slot.emplace(1, 1);
        slot->setPixel(0, 0, colour);
        slot->apply();
        m->setMainTexture(std::shared_ptr<Texture>(&*slot, [](Texture*) {}));
    };
    shape("Quad", *m);
    place(kRed);
    EXPECT_EQ(hue(snap(), 48, 48), 0);
    place(kGreen);
    EXPECT_EQ(hue(snap(), 48, 48), 1);
}

TEST_F(GlRender, AMaterialShowsWhatACameraDrewIntoItsRenderTextureInTheSameFrame) {
    // The texture's camera is made last and looks the other way, at a green quad the
    // screen camera cannot see: cameras with a target draw first whatever their order.
    RenderTexture view(32, 32);
    auto seen = material(kWhite);
    // The render texture is a local of the test, so the shared pointer given to the material must
    // not delete it.
    seen->setMainTexture(std::shared_ptr<Texture>(&view, [](Texture*) {}));
    shape("Quad", *seen, {0, 0, 1});
    auto green = material(kGreen);
    SceneObject& far = shape("Quad", *green, {0, 0, -3}).object();
    far.transform().setEulerAngles({0, 180, 0});
    SceneObject& eye = object("Portal");
    // From z = -1.5 and turned half round, this camera faces the green quad at z = -3, which is
    // itself turned to face back at it. The screen camera at z = -1 looks the other way, so green
    // can reach the picture only through the texture.
    eye.transform().setPosition({0, 0, -1.5f});
    eye.transform().setEulerAngles({0, 180, 0});
    Camera& portal = eye.addComponent<Camera>();
    portal.setTargetTexture(&view);

    Picture image = snap();
    EXPECT_EQ(hue(image, 48, 48), 1) << "the quad shows the texture's camera's view";

    // The texture was drawn into one frame earlier, so the dark result also shows that old
    // contents do not linger.
    portal.setEnabled(false);
    image = snap();
    EXPECT_EQ(hue(image, 48, 48), -1) << "a texture no camera drew into this frame is black";
}

TEST_F(GlRender, AnObliqueNearPlaneClipsWhatLiesBeforeIt) {
    auto red = material(kRed), green = material(kGreen);
    shape("Quad", *red, {0, 0, 0.5f});
    // Enlarged four times so that it still fills the centre from four units away, where the red
    // quad hides it until the plane cuts that off.
    shape("Quad", *green, {0, 0, 3}).object().transform().setLocalScale({4, 4, 1});
    EXPECT_EQ(hue(snap(), 48, 48), 0);

    // The world plane z = 1, facing +z, taken to camera space as a portal does.
    const glm::vec4 world{0, 0, 1, -1};
    // Planes move by the inverse transpose of the matrix that moves points, which keeps each point
    // on its side. Here the side is z - 1: the red quad at 0.5 gives -0.5 and is cut, the green
    // one at 3 gives 2 and stays.
    const glm::vec4 plane = glm::transpose(glm::inverse(camera->worldToCameraMatrix())) * world;
    camera->setProjectionMatrix(camera->calculateObliqueMatrix(plane));
    EXPECT_EQ(hue(snap(), 48, 48), 1) << "the near quad is cut away, the far one stays";
}

TEST_F(GlRender, TheDissolveShaderCutsAwayAboveItsHeightWithAGlowingEdge) {
    // Made by hand because material() takes no shader, and added to the list so that it stays
    // alive.
    auto m = std::make_shared<Material>("Dissolve", Shader::find(Shader::kDissolve));
    materials.push_back(m);
    m->setColor("_Color", kBlue);
    m->setFloat("_CutoffHeight", 0.0f);
    shape("Quad", *m);
    Picture image = snap();
    EXPECT_EQ(hue(image, 48, 70), -1) << "above the cut";
    EXPECT_EQ(hue(image, 48, 20), 2) << "below it";
    EXPECT_EQ(hue(image, 48, 47), 0) << "the edge glows";

    // A height of 0.3 lies about 25 pixels above the centre, near row 73, so row 55 is now under
    // the cut.
    m->setFloat("_CutoffHeight", 0.3f);
    EXPECT_EQ(hue(snap(), 48, 55), 2) << "the cut follows the height";
    m->setFloat("_NoiseStrength", 0.25f);
    image = snap();
    // Despite its name this counts pixels along row 60. That row is at a height of about 0.14,
    // below the cut at 0.3, so only noise can remove pixels there. The 76 columns all lie on the
    // quad, so the count must end up strictly between none and all.
    int cutRows = 0;
    for (int x = 10; x < 86; ++x) cutRows += hue(image, x, 60) == -1 ? 1 : 0;
    EXPECT_GT(cutRows, 0) << "the noise brings the edge down in places";
    EXPECT_LT(cutRows, 76) << "and not everywhere";
}

// Both samples are 14 pixels from the centre of a disc about 29 in radius. Reversing the direction
// must swap them, which rules out a shading that ignores the vector.
TEST_F(GlRender, TheMoonShowsItsLitSideTowardsTheSunDirection) {
    auto m = std::make_shared<Material>("Moon", Shader::find(Shader::kMoonPhase));
    materials.push_back(m);
    m->setVector("Vector3_BB28AB1D", {1, 0, 0, 0});
    shape("Sphere", *m);
    camera->transform().setPosition({0, 0, -1.5f});
    Picture image = snap();
    EXPECT_GT(at(image, 62, 48).x, 80) << "the side towards +x is lit";
    EXPECT_LT(at(image, 34, 48).x, 20) << "the far side is dark";

    m->setVector("Vector3_BB28AB1D", {-1, 0, 0, 0});
    image = snap();
    EXPECT_LT(at(image, 62, 48).x, 20);
    EXPECT_GT(at(image, 34, 48).x, 80);
}

TEST_F(GlRender, DayAndNightFollowTheFractionOfATurn) {
    auto m = std::make_shared<Material>("DayNight", Shader::find(Shader::kDayNight));
    materials.push_back(m);
    m->setColor("_Color", kWhite);
    shape("Sphere", *m);
    camera->transform().setPosition({0, 0, -1.5f});
    // Night is blue, so the red channel alone tells the two sides apart.
    const auto day = [](const glm::ivec4& p) { return p.x > 100; };
    Picture image = snap();
    EXPECT_TRUE(day(at(image, 48, 66))) << "at 0 the sun is overhead";
    EXPECT_FALSE(day(at(image, 48, 30)));

    m->setFloat("Vector1_4385052A", 0.25f);  // a quarter turn about +z: the sun at -x
    image = snap();
    EXPECT_TRUE(day(at(image, 30, 48)));
    EXPECT_FALSE(day(at(image, 66, 48)));
    EXPECT_GT(at(image, 66, 48).z, at(image, 66, 48).x) << "night is blue";
}

TEST_F(GlRender, ParticlesAreCameraFacingSquaresInTheirColour) {
    SceneObject& o = object("Sparks");
    auto& sparks = o.addComponent<ParticleSystem>();
    sparks.startSpeed = 0.0f;  // every particle stays at the emitter
    sparks.startSize = 0.2f;
    sparks.startColor = kRed;
    // Long enough that no particle dies during the frames run here.
    sparks.setLifetime(100.0f);
    o.transform().setPosition({0, 0, 1});
    frames(10);
    const Picture image = snap();
    EXPECT_EQ(hue(image, 48, 48), 0);
    // Half of 0.2 at two units covers about 4 pixels, so row 60, 12 above the centre, must be
    // empty.
    EXPECT_EQ(hue(image, 48, 60), -1) << "a square 0.2 wide, 2 units away";

    // The camera moves to the emitter's side, again two units off. A square that kept its first
    // orientation would be seen edge-on and vanish.
    camera->transform().setPosition({-2, 0, 1});
    camera->transform().setEulerAngles({0, 90, 0});
    EXPECT_EQ(hue(snap(), 48, 48), 0) << "seen from the side, it still faces the camera";
}

// The screen overlay over the (empty) camera picture: a canvas covering the screen and
// images placed in its pixels.
class GlOverlay : public GlRender {
protected:
    // The base fixture is built first, so object() can already be called while the reference is
    // being set.
    GlOverlay() : canvas(makeCanvas("Canvas")) {}

    SceneObject& makeCanvas(std::string name, int sortingOrder = 0) {
        SceneObject& o = object(std::move(name));
        RectTransform::of(o);
        o.addComponent<Canvas>().setSortingOrder(sortingOrder);
        return o;
    }
    // An image of `colour` covering the pixels from `min`, `size` of them.
    Image& panel(SceneObject& parent, const glm::vec4& colour, glm::vec2 min = {0, 0},
                 glm::vec2 size = {kSide, kSide}) {
        SceneObject& o = object("Panel", &parent);
        RectTransform& rt = RectTransform::of(o);
        // With the pivot in the lower left corner, the position is that corner: {4, 16} with a
        // size of {88, 16} covers columns 4 to 91 and rows 16 to 31.
        rt.setPivot({0, 0});
        rt.setSize(size);
        o.transform().setPosition({min.x, min.y, 0.0f});
        Image& image = o.addComponent<Image>();
        image.setColor(colour);
        return image;
    }

    SceneObject& canvas;
};

TEST_F(GlOverlay, AHalfFilledImageShowsItsColourOnTheSideItsFillStartsFromOnly) {
    using Direction = Image::FillDirection;
    struct Case {
        Direction direction;
        glm::ivec2 filled, empty;  // a pixel in the half that shows, one in the other
    };
    Image& bar = panel(canvas, kRed);
    bar.setFillAmount(0.5f);
    for (const Case& c : {Case{Direction::LeftToRight, {20, 48}, {76, 48}},
                          Case{Direction::RightToLeft, {76, 48}, {20, 48}},
                          Case{Direction::BottomToTop, {48, 20}, {48, 76}},
                          Case{Direction::TopToBottom, {48, 76}, {48, 20}}}) {
        // Names the direction by its number when a check in the loop fails.
        SCOPED_TRACE(static_cast<int>(c.direction));
        bar.setFillDirection(c.direction);
        const Picture image = snap();
        // The overlay is not lit, so the exact colour can be asked for.
        EXPECT_EQ(at(image, c.filled.x, c.filled.y), glm::ivec4(255, 0, 0, 255));
        EXPECT_EQ(at(image, c.empty.x, c.empty.y), glm::ivec4(0, 0, 0, 255));
    }
    bar.setFillAmount(0.0f);
    EXPECT_EQ(at(snap(), 48, 48), glm::ivec4(0, 0, 0, 255)) << "an empty fill shows nothing";
}

TEST_F(GlOverlay, CanvasGroupAlphasMultiplyDownTheHierarchyWithTheImagesOwn) {
    canvas.addComponent<CanvasGroup>().setAlpha(0.5f);
    // The holder draws nothing itself; it gives the second group a level of its own between the
    // canvas and the image.
    SceneObject& holder = object("Holder", &canvas);
    Image& image = panel(holder, kWhite);
    EXPECT_NEAR(at(snap(), 48, 48).x, 128, 1) << "half of white over black";

    holder.addComponent<CanvasGroup>().setAlpha(0.5f);
    EXPECT_NEAR(at(snap(), 48, 48).x, 64, 1) << "the groups' alphas multiply";

    image.setColor({1, 1, 1, 0.5f});
    EXPECT_NEAR(at(snap(), 48, 48).x, 32, 1) << "and the image's own alpha with them";
}

TEST_F(GlOverlay, LaterSiblingsAndHigherCanvasesAreDrawnOnTop) {
    panel(canvas, kRed);
    panel(canvas, kGreen, {0, 0}, {48, kSide});  // covers the left half
    Picture image = snap();
    EXPECT_EQ(hue(image, 20, 48), 1);
    EXPECT_EQ(hue(image, 76, 48), 0);

    // A canvas met later but sorted lower goes under; disabled things are not drawn.
    SceneObject& under = makeCanvas("Under", -1);
    panel(under, kBlue);
    SceneObject& over = makeCanvas("Over", 1);
    Image& hidden = panel(over, kBlue, {48, 0}, {48, kSide});
    hidden.setEnabled(false);
    // Neither addition may show: the blue panel on the lower canvas covers the whole screen but
    // lies beneath, and the one on the higher canvas has its image disabled.
    image = snap();
    EXPECT_EQ(hue(image, 20, 48), 1);
    EXPECT_EQ(hue(image, 76, 48), 0);

    hidden.setEnabled(true);
    EXPECT_EQ(hue(snap(), 76, 48), 2) << "the higher canvas covers the red";
    // Switching off the canvas hides its image although that is still enabled, and the red panel
    // below shows again.
    over.getComponent<Canvas>()->setEnabled(false);
    EXPECT_EQ(hue(snap(), 76, 48), 0);
}

// A sprite half filled from the left beside a radial fill of 0.6, and below them the
// sprite whole, tinted and translucent over a bar.
TEST_F(GlOverlay, SpritesAndRadialFillsMatchTheirGolden) {
    auto picture = std::make_shared<Picture>(2, 2);
    const std::uint8_t corners[4][4] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    // The index gives the column by its remainder and the row by its half: red and green fill row
    // 0, blue and white row 1.
    for (int i = 0; i < 4; ++i) std::copy_n(corners[i], 4, picture->pixel(i % 2, i / 2));
    Sprite sprite("quarters", {0, 0, 2, 2}, picture);

    Image& half = panel(canvas, kWhite, {4, 52}, {40, 40});
    half.setSprite(&sprite);
    half.setFillAmount(0.5f);
    Image& pie = panel(canvas, kGreen, {52, 52}, {40, 40});
    pie.setFillMethod(Image::FillMethod::Radial360);
    pie.setFillAmount(0.6f);
    panel(canvas, kBlue, {4, 16}, {88, 16});
    // Created after the bar, so it is drawn over it; the two overlap in rows 16 to 31, where the
    // alpha of 0.75 lets some blue through.
    Image& tinted = panel(canvas, {1, 1, 0, 0.75f}, {28, 4}, {40, 40});
    tinted.setSprite(&sprite);
    expectMatchesGolden(snap(), "overlay_sprites_fills");
}

TEST_F(GlOverlay, ArabicAndFrenchLabelsMatchTheirGolden) {
    auto label = [&](const std::string& words, float bottom, const glm::vec4& colour) {
        SceneObject& o = object("Label", &canvas);
        RectTransform& rt = RectTransform::of(o);
        rt.setPivot({0, 0});
        rt.setSize({kSide, 40});
        o.transform().setPosition({0, bottom, 0});
        Text& text = o.addComponent<Text>();
        text.setText(words);
        text.setFontSize(18);
        text.setColor(colour);
    };
    // Arabic runs from right to left with letters that join, while the digit keeps its own
    // direction, so the golden covers both shaping and order. The two labels take rows 52 to 91
    // and 8 to 47 and do not overlap.
    label("\u0627\u0644\u0642\u0645\u0631 3", 52, {1, 0.8f, 0.3f, 1});  // "the moon 3"
    label("\u00c9t\u00e9, l\u00e0", 8, kWhite);
    expectMatchesGolden(snap(), "overlay_texts");
}

// Draws a red line across the view after the first camera renders, and only then.
class FirstCameraLine : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "FirstCameraLine";
    void OnRenderObject() override {
        DrawList& draws = engine().draws();
        // The count is 1 only once the first camera has rendered; after the second it is 2 and
        // nothing is added.
        if (draws.cameraRenders().size() != 1) return;
        draws.begin(PrimitiveMode::Lines);
        draws.color(kRed);
        draws.vertex3(-5, 0, 0);
        draws.vertex3(5, 0, 0);
        draws.end();
    }
};

// Lines drawn after one camera rendered belong to that camera's picture alone.
TEST_F(GlRender, LinesDrawnForOneCameraShowOnlyInIt) {
    // The cameras share one position and split the screen, so both would see the line if it were
    // not tied to the first.
    camera->rect = {0.0f, 0.0f, 0.5f, 1.0f};
    SceneObject& eye = object("Second camera");
    eye.transform().setPosition({0, 0, -1});
    eye.addComponent<Camera>().rect = {0.5f, 0.0f, 0.5f, 1.0f};
    object("Drawer").addComponent<FirstCameraLine>();
    const Picture image = snap();
    // Looks at five rows around 48, where a line at height 0 falls, in the column given; 24 and 72
    // are the middles of the two halves.
    const auto red = [&](int x) {
        int found = 0;
        for (int y = 46; y <= 50; ++y) found += hue(image, x, y) == 0 ? 1 : 0;
        return found;
    };
    EXPECT_GT(red(24), 0) << "the first camera's half";
    EXPECT_EQ(red(72), 0) << "the second camera's half";
}

}  // namespace
}  // namespace arl::testing
