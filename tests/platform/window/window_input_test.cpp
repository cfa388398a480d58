/*
 * Checks how SDL events become the app's input events, and how window pixels map to screen pixels.
 * A Source holds an Application of a chosen device kind and the WindowInput under test; its take()
 * feeds a batch of SDL events through as one frame and returns what that frame gives. Held
 * buttons, fingers, modifiers and tilt carry over from one take() to the next, so a test can press
 * in one frame and move in another.
 */
#include "platform/window/window_input.h"

#include <gtest/gtest.h>

#include <vector>

namespace arl::window {
namespace {

void expectNear(glm::vec2 actual, glm::vec2 expected, float tol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
}
// Compares x and y through the vec2 overload; the tolerance is absolute and applies to each
// component by itself.
void expectNear(glm::vec3 actual, glm::vec3 expected, float tol) {
    expectNear(glm::vec2(actual), glm::vec2(expected), tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

using Kind = InputEvent::Kind;

// The app's 1080x1920 screen in a 540x960 window: two screen pixels a window pixel.
const ScreenFit kFit = ScreenFit::of({540, 960}, {1080, 1920});

// x and y are window pixels from the top-left corner with y down, so with kFit (100, 900) becomes
// x 100 * 2 = 200 and y (960 - 900) * 2 = 120 on the screen.
SDL_Event mouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, int dx = 0, int dy = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

// The modifier mask is separate from the key code, so a test can hold modifiers without naming
// their own keys.
SDL_Event keyEvent(bool down, SDL_Keycode code, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels.
SDL_Event fingerEvent(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// app is declared before input because input is built from it. The kind is set only after both
// exist, so it has to take effect on an input already made.
struct Source {
    Application app;
    WindowInput input{app};
    explicit Source(DeviceKind kind) { app.setDeviceKind(kind); }
    std::vector<InputEvent> take(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events) input.handle(e, kFit);
        std::vector<InputEvent> out;
        input.collectFrame(out);
        return out;
    }
};

TEST(ScreenFitTest, WindowPixelsBecomeScreenPixelsWithYUpAndBordersOutside) {
    expectNear(kFit.toScreen({270, 480}), glm::vec2(540, 960), 1e-4f);
    expectNear(kFit.toScreen({0, 960}), glm::vec2(0, 0), 1e-4f);
    // A landscape window shows the portrait screen in its middle, borders either side.
    const ScreenFit wide = ScreenFit::of({1000, 480}, {1080, 1920});
    // The height limits the fit: 480 / 1920 = 0.25, so the screen is 1080 * 0.25 = 270 wide and
    // (1000 - 270) / 2 = 365 is left on either side.
    EXPECT_NEAR(wide.shown.x, 365.0f, 1e-4f);
    expectNear(wide.toScreen({365, 480}), glm::vec2(0, 0), 1e-3f);
    expectNear(wide.toScreen({635, 0}), glm::vec2(1080, 1920), 1e-3f);
}

TEST(WindowInputTest, OnADesktopTheMouseIsThePointer) {
    Source s(DeviceKind::Desktop);
    const auto events =
        s.take({mouseButton(true, 100, 900, SDL_BUTTON_RIGHT), mouseMotion(110, 890),
                mouseButton(false, 110, 890, SDL_BUTTON_RIGHT)});
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, Kind::PointerDown);
    EXPECT_EQ(events[0].button, MouseButton::Secondary);
    expectNear(events[0].position, glm::vec2(200, 120), 1e-4f);
    EXPECT_EQ(events[1].kind, Kind::PointerMove);
    EXPECT_EQ(events[2].kind, Kind::PointerUp);
}

TEST(WindowInputTest, OnAHandheldTheMouseIsAFingerAndModifiersAddFingers) {
    struct Case {
        const char* name;
        Uint16 mod;
        std::vector<glm::vec2> began;  // where each finger lands for the pointer at (100, 900)
    };
    const Case cases[] = {
        {"one finger", KMOD_NONE, {{200, 120}}},
        {"ctrl pinches through the centre", KMOD_LCTRL, {{200, 120}, {880, 1800}}},
        {"shift pans two side by side", KMOD_LSHIFT, {{200, 120}, {320, 120}}},
        {"both make three", KMOD_LCTRL | KMOD_LSHIFT, {{200, 120}, {320, 120}, {440, 120}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Source s(DeviceKind::Handheld);
        // Sent in an earlier frame so that its own events stay out of began. The key is SDLK_LCTRL
        // even for shift, so only the mask tells the cases apart.
        if (c.mod != KMOD_NONE) s.take({keyEvent(true, SDLK_LCTRL, c.mod)});
        const auto began = s.take({mouseButton(true, 100, 900)});
        // An assertion that stops the test, since the loop below indexes c.began by the same
        // count.
        ASSERT_EQ(began.size(), c.began.size());
        for (std::size_t i = 0; i < began.size(); ++i) {
            EXPECT_EQ(began[i].kind, Kind::TouchBegin);
            EXPECT_EQ(began[i].finger, static_cast<int>(i));
            expectNear(began[i].position, c.began[i], 1e-3f);
        }
        const auto moved = s.take({mouseMotion(110, 900)});
        ASSERT_EQ(moved.size(), c.began.size());
        EXPECT_EQ(moved[0].kind, Kind::TouchMove);
        expectNear(moved[0].position, glm::vec2(220, 120), 1e-3f);
        const auto ended = s.take({mouseButton(false, 110, 900)});
        ASSERT_EQ(ended.size(), c.began.size());
        EXPECT_EQ(ended.back().kind, Kind::TouchEnd);
        // Lifted, the fingers are free again: the next press is finger 0.
        EXPECT_EQ(s.take({mouseButton(true, 1, 1)}).front().finger, 0);
    }
}

// 901 takes 0 and 902 takes 1; lifting 901 frees 0, which 903 then gets although 902 is still
// down.
TEST(WindowInputTest, TouchScreenFingersTakeTheLowestFreeNumbers) {
    Source s(DeviceKind::Handheld);
    const auto events = s.take({fingerEvent(SDL_FINGERDOWN, 901, 0.5f, 0.5f),
                                fingerEvent(SDL_FINGERDOWN, 902, 0.25f, 0.75f),
                                fingerEvent(SDL_FINGERUP, 901, 0.5f, 0.5f),
                                fingerEvent(SDL_FINGERDOWN, 903, 0.1f, 0.1f),
                                fingerEvent(SDL_FINGERMOTION, 777, 0.1f, 0.1f)});
    ASSERT_EQ(events.size(), 4u);  // an unknown finger's movement is left
    EXPECT_EQ(events[0].finger, 0);
    expectNear(events[0].position, glm::vec2(540, 960), 1e-3f);
    EXPECT_EQ(events[1].finger, 1);
    expectNear(events[1].position, glm::vec2(270, 480), 1e-3f);
    EXPECT_EQ(events[2].kind, Kind::TouchEnd);
    EXPECT_EQ(events[3].finger, 0);
}

TEST(WindowInputTest, KeysByNameWithoutRepeatsAndAltTiltsTheDevice) {
    Source s(DeviceKind::Handheld);
    SDL_Event repeat = keyEvent(true, SDLK_w);
    repeat.key.repeat = 1;
    const auto keys = s.take(
        {keyEvent(true, SDLK_w), repeat, keyEvent(false, SDLK_w), keyEvent(true, SDLK_ESCAPE)});
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].key, Key::W);
    EXPECT_EQ(keys[1].kind, Kind::KeyUp);
    EXPECT_EQ(keys[2].key, Key::Escape);

    // Alt with the mouse moved 360 window pixels up turns the flat device upright.
    s.take({keyEvent(true, SDLK_LALT, KMOD_LALT)});
    // yrel is negative for upward movement. No button is held, so the reading is the only event.
    const auto tilted = s.take({mouseMotion(100, 100, 0, -360)});
    ASSERT_EQ(tilted.size(), 1u);
    EXPECT_EQ(tilted[0].kind, Kind::Acceleration);
    expectNear(tilted[0].acceleration, glm::vec3(0, -1, 0), 1e-5f);
    const auto stepped = s.take({keyEvent(true, SDLK_RIGHT, KMOD_LALT)});
    ASSERT_EQ(stepped.size(), 2u);  // the arrow key, then the reading
    // The 90 degrees from the mouse are kept, and one press of the arrow adds 5 degrees on the
    // other axis.
    expectNear(stepped[1].acceleration, WindowInput::tiltReading(90.0f, 5.0f), 1e-6f);
}

}  // namespace
}  // namespace arl::window
