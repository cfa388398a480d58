#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/signal.h"

namespace arl {

// What the app runs on. Headless, the program chooses it (a phone or tablet unless told
// otherwise); code asks for it each time it needs it, so a change applies at once.
enum class DeviceKind { Handheld, Desktop, Console, Unknown };

enum class ScreenOrientation {
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    AutoRotation
};

// An application notification waiting for the next frame.
struct AppNotification {
    enum class Kind { Pause, Resume, Quit } kind;
};

// The application and the device it runs on. Headless, every request is recorded so
// tests and scripts can see it; nothing reaches a real system.
class Application {
public:
    // Ends the application after the current frame.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Pause, resume and quit arriving from outside (the system, an input script); they
    // reach the behaviours at the start of the next frame.
    void queue(AppNotification::Kind kind) { notifications_.push_back({kind}); }
    // Moves the waiting notifications into `out` (emptied first; its storage is reused).
    void takeNotifications(std::vector<AppNotification>& out);
    bool isPaused() const { return paused_; }
    void setPaused(bool paused) { paused_ = paused; }

    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    DeviceKind deviceKind() const { return deviceKind_; }
    void setDeviceKind(DeviceKind kind) { deviceKind_ = kind; }

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void setScreenSize(int width, int height);
    // The screen takes a new size from outside, as when a window is resized: its
    // orientation follows, landscape (left) when it is wider than high, else portrait.
    void resizeScreen(int width, int height);
    ScreenOrientation orientation() const { return orientation_; }
    // Turns the screen: portrait keeps the long side vertical, landscape horizontal.
    void requestOrientation(ScreenOrientation orientation);
    const std::vector<ScreenOrientation>& orientationRequests() const {
        return orientationRequests_;
    }

    // URLs the app asked to open, in order. A host that wants them opened for real
    // takes each from here or from `urlOpened` and hands it to its system opener
    // directly, never to a shell.
    void openURL(std::string url);
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    // Raised inside openURL, with the URL as given.
    Signal<const std::string&> urlOpened;

    void unloadUnusedAssets() { ++unusedAssetReleases_; }
    void collectMemory() { ++memoryCollections_; }
    int unusedAssetReleases() const { return unusedAssetReleases_; }
    int memoryCollections() const { return memoryCollections_; }

private:
    bool quitRequested_ = false;
    bool paused_ = false;
    std::vector<AppNotification> notifications_;
    int targetFrameRate_ = -1;
    DeviceKind deviceKind_ = DeviceKind::Handheld;
    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
    ScreenOrientation orientation_ = ScreenOrientation::Portrait;
    std::vector<ScreenOrientation> orientationRequests_;
    std::vector<std::string> openedUrls_;
    int unusedAssetReleases_ = 0;
    int memoryCollections_ = 0;
};

}  // namespace arl
