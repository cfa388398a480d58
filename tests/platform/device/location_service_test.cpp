/*
 * Drives a location service through consent, start, stop and fixes, and checks the status it
 * reports after each. No real positioning is involved: the tests play the platform's part by
 * calling setEnabledByUser, setStatus and setFix themselves, then read the state back. Apart from
 * the first test, which looks at the service an Engine owns, each test builds its own
 * LocationService, so no state passes between them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/device/location_service.h"
#include "platform/loop/engine.h"
#include "support/case_names.h"

namespace arl::testing {
namespace {

using Status = LocationStatus;

TEST(LocationService, StartsDisabledStoppedWithAnEmptyFix) {
    Engine engine;
    const LocationService& location = engine.location();
    EXPECT_FALSE(location.isEnabledByUser());
    EXPECT_EQ(location.status(), Status::Stopped);
    EXPECT_EQ(location.lastFix().latitude, 0.0f);
    EXPECT_EQ(location.lastFix().timestamp, 0.0);
    EXPECT_FALSE(location.desiredAccuracy());
    EXPECT_FALSE(location.updateDistance());
}

struct StartCase {
    std::string name;
    bool enabled;
    Status before;
    Status after;
};

class LocationStart : public ::testing::TestWithParam<StartCase> {};

// The accuracy and distance are expected in each case, so start() keeps what was asked for even
// when missing consent turns the status to Failed.
TEST_P(LocationStart, MovesTheStatusByConsentAndWhereTheServiceWas) {
    const StartCase& c = GetParam();
    LocationService location;
    location.setEnabledByUser(c.enabled);
    // Set after the consent, because a change of consent can itself move the status.
    location.setStatus(c.before);
    location.start(5.0f, 25.0f);
    EXPECT_EQ(location.status(), c.after);
    EXPECT_EQ(location.desiredAccuracy(), std::optional(5.0f));
    EXPECT_EQ(location.updateDistance(), std::optional(25.0f));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocationStart,
    ::testing::Values(
        StartCase{"StoppedBeginsInitialising", true, Status::Stopped, Status::Initializing},
        StartCase{"FailedTriesAgain", true, Status::Failed, Status::Initializing},
        StartCase{"InitialisingCarriesOn", true, Status::Initializing, Status::Initializing},
        StartCase{"RunningStaysRunning", true, Status::Running, Status::Running},
        StartCase{"WithoutConsentFails", false, Status::Stopped, Status::Failed}),
    CaseName{});

TEST(LocationService, WithdrawnConsentFailsAServiceThatIsOnAndStopRestsIt) {
    LocationService location;
    location.setEnabledByUser(true);
    location.setEnabledByUser(false);
    EXPECT_EQ(location.status(), Status::Stopped) << "nothing was on to fail";

    location.setEnabledByUser(true);
    location.start();
    // start() alone only gets as far as Initializing, so the test reports Running itself before it
    // withdraws consent.
    location.setStatus(Status::Running);
    location.setEnabledByUser(false);
    EXPECT_EQ(location.status(), Status::Failed);

    location.stop();
    EXPECT_EQ(location.status(), Status::Stopped);
}

TEST(LocationService, KeepsTheFixAsGivenWhateverTheStatus) {
    LocationService location;
    // Stored and handed back without arithmetic, so the checks below can compare the
    // floating-point values exactly.
    const LocationFix fix{48.8566f, 2.3522f, 35.5f, 4.0f, 1700000000.25};
    location.setFix(fix);
    EXPECT_EQ(location.status(), Status::Stopped);
    EXPECT_EQ(location.lastFix().latitude, fix.latitude);
    EXPECT_EQ(location.lastFix().longitude, fix.longitude);
    EXPECT_EQ(location.lastFix().altitude, fix.altitude);
    EXPECT_EQ(location.lastFix().horizontalAccuracy, fix.horizontalAccuracy);
    EXPECT_EQ(location.lastFix().timestamp, fix.timestamp);
}

TEST(LocationService, StatusNamesReadBackAndUnknownNamesAreRefused) {
    for (Status s : {Status::Stopped, Status::Initializing, Status::Running, Status::Failed})
        EXPECT_EQ(locationStatusFromName(locationStatusName(s)), s) << locationStatusName(s);
    EXPECT_EQ(locationStatusName(Status::Initializing), "initializing");
    // Names are matched with their case: a capital letter is enough for a name to be refused.
    EXPECT_FALSE(locationStatusFromName("Running"));
    EXPECT_FALSE(locationStatusFromName(""));
}

}  // namespace
}  // namespace arl::testing
