/*
 * Drives a 300 by 100 element with scripted pointer input and reads the list of URLs the
 * application was asked to open, to tie the call to the press and not to the release or a finished
 * tap.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/lessons/PhoneCall.h"
#include "platform/device/application.h"
#include "support/ui_fixture.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PhoneCallTest : public UiTest {
protected:
    PhoneCallTest() {
        box("CallUs", canvas, {540, 300}, {300, 100}).addComponent<app::PhoneCall>().phoneNumber =
            "5550123";
        frames(1);
    }
    const std::vector<std::string>& opened() { return engine.application().openedUrls(); }
};

TEST_F(PhoneCallTest, EachPressOpensTheLinkAsThePointerGoesDown) {
    script().pointerDown({540, 300});
    frames(1);
    EXPECT_THAT(opened(), ElementsAre("tel://5550123")) << "before the release";
    script().pointerUp({540, 300});
    frames(1);
    tap({600, 320});
    EXPECT_THAT(opened(), ElementsAre("tel://5550123", "tel://5550123"));
}

TEST_F(PhoneCallTest, APressDraggedOffTheElementHasAlreadyOpenedTheLink) {
    // The drag starts on the element and ends 600 units away, so the initial press alone can
    // account for the one URL.
    drag({540, 300}, {540, 900}, 4);
    EXPECT_THAT(opened(), ElementsAre("tel://5550123"));
}

TEST_F(PhoneCallTest, APressBesideTheElementOpensNothing) {
    tap({540, 500});
    EXPECT_THAT(opened(), IsEmpty());
}

}  // namespace
}  // namespace arl::testing
