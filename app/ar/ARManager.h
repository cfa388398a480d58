#pragma once

#include <string>
#include <string_view>

#include "platform/ar/target_handler.h"
#include "platform/core/routine.h"

namespace arl::app {

// Sits on an image target: finding the target loads the scene named after it (in single
// mode), losing it destroys the scene object of that name and reclaims memory. Four flags
// shared by every ARManager in the process keep loads and releases from overlapping and
// keep loading off while the application is paused.
class ARManager : public TargetHandler {
public:
    static constexpr std::string_view kTypeName = "ARManager";

    // A load is in progress (or, briefly, a release).
    static inline bool working = false;
    // A lost event came while a load was in progress.
    static inline bool lostQueued = false;

    // Read-only views of the two private flags.
    static bool isAppPaused() { return appIsPaused; }
    static bool isLoaded() { return loaded; }
    // Back to the launch state (all false), for tests: the flags outlive every engine.
    static void resetSharedFlags();

    void OnApplicationPause(bool paused) override;
    void describe(Reflector& r) override;

protected:
    void OnTrackingFound() override;
    void OnTrackingLost() override;

private:
    Routine LoadLevel(std::string levelName);
    void DestroyLevelData(const std::string& objectName);

    static inline bool appIsPaused = false;
    // A target's scene has been loaded and not yet released.
    static inline bool loaded = false;
};

}  // namespace arl::app
