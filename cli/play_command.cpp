/*
 * Plays a content run in a window by hooking a live host into the same run loop a headless run
 * uses. After the folder, record file and window are ready, control passes to runCommand, which
 * calls the host once at the start and then around each engine step. Before a step the host waits,
 * pumps window events and hands back the frame's time; when the cameras have rendered, it shows
 * the picture. Screen sizes and window sizes differ by one scale, fixed before the run starts.
 */
#include "cli/play_command.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>

#include <fmt/format.h>

#include "cli/content_dir.h"
#include "cli/live_host.h"
#include "cli/script_recorder.h"
#include "platform/core/signal.h"
#include "platform/device/application.h"
#include "platform/input/input.h"
#include "platform/loop/engine.h"
#include "platform/render/draw_list.h"
#include "platform/render/frame_description.h"
#include "platform/window/frame_clock.h"
#include "platform/window/game_window.h"
#include "platform/window/window_input.h"

namespace arl::cli {

namespace {

constexpr int kUsageError = 2;

// Rounds to the nearest pixel and keeps both sides at least 1, so a tiny scale cannot give an
// empty window or screen: 1080x1920 at 0.5 gives 540x960.
glm::ivec2 scaled(glm::ivec2 size, float scale) {
    return glm::max(glm::ivec2(glm::round(glm::vec2(size) * scale)), glm::ivec2(1));
}

// The run's frames in a window: its input, clock and pictures, and the visit's record.
class WindowPlay : public LiveHost {
public:
    WindowPlay(window::GameWindow& window, float scale, std::ostream* record)
        : window_(window), scale_(scale), clock_(window::FrameClock::realTime()) {
        if (record) recorder_.emplace(*record);
    }

    // Must run before the first frame, since beforeFrame uses `input_` unchecked.
    void start(Engine& engine) override {
        auto input = std::make_unique<window::WindowInput>(engine.application());
        // Taken before the move empties `input`. The engine lives inside runCommand, so the
        // pointer is good only until the run ends.
        input_ = input.get();
        engine.input().addSource(std::move(input));
        drawn_ = engine.draws().camerasRendered.connect([this, &engine] { show(engine); });
    }

    float beforeFrame(Engine& engine, std::optional<float> fixed) override {
        // Waits for the frame's time, then takes what happened up to it.
        const float real = clock_.nextFrame(engine.headlessFrameTime());
        // The clock has waited either way, so a fixed time changes how far the app advances, not
        // the pacing on the desktop.
        const float frameTime = fixed.value_or(real);
        Application& app = engine.application();
        // Measured before the pump, so this frame's events are mapped with the screen size from
        // before any resize among them.
        const window::ScreenFit fit = window_.fit(screenOf(app));
        const window::WindowHappenings happened =
            window_.pump([&](const SDL_Event& e) { input_->handle(e, fit); });
        if (recorder_) recorder_->frame(frameTime);
        if (happened.resized) {
            // The inverse of the window's scaling: at 0.5, a window dragged to 600x900 gives the
            // app a 1200x1800 screen.
            const glm::ivec2 screen = scaled(*happened.resized, 1.0f / scale_);
            app.resizeScreen(screen.x, screen.y);
            if (recorder_) recorder_->screen(screen.x, screen.y);
        }
        // No value means visibility did not change; true pauses and false resumes.
        if (happened.hidden) notify(app, *happened.hidden ? Kind::Pause : Kind::Resume);
        // Closing only queues the quit; the run loop ends once the engine stops running.
        if (happened.closed) notify(app, Kind::Quit);
        if (recorder_)
            for (const InputEvent& e : input_->pending()) recorder_->input(e);
        return frameTime;
    }

    void afterFrame(Engine& engine) override {
        // A scene that turns the screen turns the window with it.
        const glm::ivec2 screen = screenOf(engine.application());
        const glm::ivec2 size = window_.size();
        // Compares orientation only, so a user's own resize is kept; a square counts as not wide.
        if ((screen.x > screen.y) != (size.x > size.y)) window_.resize(scaled(screen, scale_));
    }

private:
    using Kind = AppNotification::Kind;

    static glm::ivec2 screenOf(const Application& app) {
        return {app.screenWidth(), app.screenHeight()};
    }

    // Queues and records together, so that a replay can meet the same notifications.
    void notify(Application& app, Kind kind) {
        app.queue(kind);
        if (recorder_) recorder_->notification(kind);
    }

    void show(Engine& engine) {
        const Application& app = engine.application();
        describeFrame(engine.draws(), app.screenWidth(), app.screenHeight(), frame_);
        window_.show(frame_);
    }

    window::GameWindow& window_;
    float scale_;
    window::FrameClock clock_;
    window::WindowInput* input_ = nullptr;  // the engine's input owns it
    std::optional<ScriptRecorder> recorder_;
    FrameDescription frame_;  // kept for its room
    Connection drawn_;
};

// The window's size for the app's screen: `scale` of it, or by default half of it, made
// smaller when that does not fit the desktop.
float windowScale(const PlayOptions& options, glm::ivec2 screen,
                  std::optional<glm::ivec2> desktop) {
    if (options.windowScale) return *options.windowScale;
    float scale = kDefaultWindowScale;
    if (desktop) {
        // For a 1080x1920 screen on a 1366x768 desktop, the room is about 1229x691, the height
        // allows 0.36, and the window becomes 389x691.
        const glm::vec2 room = glm::vec2(*desktop) * kDesktopShare;
        scale = std::min(
            {scale, room.x / static_cast<float>(screen.x), room.y / static_cast<float>(screen.y)});
    }
    return scale;
}

}  // namespace

int playCommand(const PlayOptions& options, std::ostream& out, std::ostream& err) {
    if (!contentFolderExists(options.run.content, err)) return kUsageError;
    std::ofstream record;
    if (options.record) {
        // Opened before the window, so an unwritable path ends the command before anything
        // appears.
        record.open(*options.record);
        if (!record) {
            err << "arlessons: cannot write the record " << options.record->string() << "\n";
            return kUsageError;
        }
    }
    const glm::ivec2 screen =
        options.run.screen ? glm::ivec2(options.run.screen->width, options.run.screen->height)
                           : glm::ivec2(1080, 1920);
    std::string error;
    // Opened at half size first: the desktop's size is known once SDL is.
    window::WindowRequest request{"arlessons", scaled(screen, kDefaultWindowScale),
                                  options.fullscreen};
    if (options.windowScale) request.size = scaled(screen, *options.windowScale);
    auto window = window::GameWindow::open(request, error);
    if (!window) {
        err << "arlessons: " << error << "\n";
        return kUsageError;
    }
    const float scale = windowScale(options, screen, window->desktopSize());
    // A scale given by the user was already applied when the window opened, even if it exceeds the
    // desktop.
    if (!options.windowScale) window->resize(scaled(screen, scale));
    WindowPlay play(*window, scale, options.record ? &record : nullptr);
    RunOptions run = options.run;
    // `play` is declared after the window and the record it refers to, and outlives the run that
    // borrows it here.
    run.live = &play;
    return runCommand(run, out, err);
}

}  // namespace arl::cli
