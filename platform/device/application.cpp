/*
 * Keeps the device state and records requests instead of passing them to a system. Opening a URL
 * also tells listeners before returning.
 */
#include "platform/device/application.h"

#include <utility>

namespace arl {

// The swap leaves the caller's emptied buffer here to collect the next notifications.
void Application::takeNotifications(std::vector<AppNotification>& out) {
    out.clear();
    out.swap(notifications_);
}

void Application::openURL(std::string url) {
    // The listeners get their own copy: one that opens another URL grows the list.
    openedUrls_.push_back(url);
    urlOpened.invoke(url);
}

void Application::setScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
}

void Application::resizeScreen(int width, int height) {
    setScreenSize(width, height);
    // A square screen counts as portrait.
    orientation_ = width > height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

void Application::requestOrientation(ScreenOrientation orientation) {
    orientationRequests_.push_back(orientation);
    orientation_ = orientation;
    const bool wantLandscape = orientation == ScreenOrientation::LandscapeLeft ||
                               orientation == ScreenOrientation::LandscapeRight;
    const bool isLandscape = screenWidth_ > screenHeight_;
    // 1080x1920 asked for LandscapeLeft becomes 1920x1080; asking again swaps nothing.
    // AutoRotation keeps the size.
    if (orientation != ScreenOrientation::AutoRotation && wantLandscape != isLandscape)
        std::swap(screenWidth_, screenHeight_);
}

}  // namespace arl
