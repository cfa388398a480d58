#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/lessons/GpsNavigation.h"
#include "platform/core/time.h"
#include "platform/device/location_service.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr float kStep = 0.5f;
const LocationFix kFix{48.8566f, 2.3522f, 35.5f, 4.0f, 1700000000.25};
constexpr const char* kFixLine = "Location: 48.8566 2.3522 35.5 4 1700000000.25";

// The log as it was at the first Update, after every Start of that frame.
class FirstUpdateProbe : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "FirstUpdateProbe";
    std::optional<std::vector<std::string>> seen;
    void Update() override {
        if (!seen) seen = engine().log().messages();
    }
};

class GpsTest : public EngineTest {
protected:
    LocationService& location() { return engine.location(); }
    void addNavigation() { object("Gps").addComponent<app::GpsNavigation>(); }
    void runUntil(double time) {
        while (engine.time().time < time) frames(1, kStep);
    }
    // The messages and the running time of the frame each was written in.
    std::vector<std::pair<std::string, double>> timedMessages;
    void recordTimes() {
        engine.log().setSink([this](const LogLine& line) {
            timedMessages.emplace_back(line.text, engine.time().time);
        });
    }
};

struct WaitCase {
    const char* name;
    double changeAt;  // running time at which the service leaves initialising; < 0: never
    LocationStatus status;
    const char* line;
    double loggedAt;
};

class GpsWait : public GpsTest, public ::testing::WithParamInterface<WaitCase> {};

// Start comes in the first frame, at 0.5 s; the k-th one-second wait ends at 0.5 + k s.
TEST_P(GpsWait, WaitsUpToTwentySecondsThenReportsOnce) {
    const WaitCase& c = GetParam();
    recordTimes();
    location().setEnabledByUser(true);
    location().setFix(kFix);
    addNavigation();
    if (c.changeAt >= 0) {
        runUntil(c.changeAt);
        EXPECT_EQ(location().status(), LocationStatus::Initializing);
        location().setStatus(c.status);
    }
    runUntil(40.0);
    EXPECT_THAT(timedMessages, ElementsAre(std::pair<std::string, double>(c.line, c.loggedAt)));
}

INSTANTIATE_TEST_SUITE_P(
    Gps, GpsWait,
    ::testing::Values(
        WaitCase{"ReadyDuringTheNineteenthWait", 19.0, LocationStatus::Running, kFixLine, 19.5},
        // The count has reached 0 when the last wait ends, whatever the service did.
        WaitCase{"ReadyDuringTheTwentiethWait", 20.0, LocationStatus::Running, "Timed out", 20.5},
        WaitCase{"NeverReady", -1.0, LocationStatus::Initializing, "Timed out", 20.5},
        WaitCase{"Failed", 3.0, LocationStatus::Failed, "Unable to determine device location", 3.5},
        // Neither initialising nor failed: the last fix is reported.
        WaitCase{"Stopped", 3.0, LocationStatus::Stopped, kFixLine, 3.5}),
    CaseName{});

TEST_F(GpsTest, ARunningServiceIsReportedBeforeTheFirstFrameAndLeftRunning) {
    location().setEnabledByUser(true);
    location().setStatus(LocationStatus::Running);
    location().setFix(kFix);
    addNavigation();
    auto& probe = object("Probe").addComponent<FirstUpdateProbe>();
    frames(1, kStep);
    EXPECT_THAT(probe.seen.value_or(std::vector<std::string>{}), ElementsAre(kFixLine));
    EXPECT_EQ(location().desiredAccuracy(), 10.0f);
    EXPECT_EQ(location().updateDistance(), 10.0f);
    runUntil(30.0);
    EXPECT_THAT(messages(), ElementsAre(kFixLine));
    EXPECT_EQ(location().status(), LocationStatus::Running);
}

TEST_F(GpsTest, ADisabledServiceIsNotStartedAndNothingIsLogged) {
    addNavigation();
    runUntil(30.0);
    EXPECT_THAT(messages(), IsEmpty());
    EXPECT_EQ(location().status(), LocationStatus::Stopped);
    EXPECT_FALSE(location().desiredAccuracy().has_value());
}

}  // namespace
}  // namespace arl::testing
