#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/application.h"

namespace arl::testing {
namespace {

using ::testing::ElementsAre;

TEST(UrlOpening, EachOpenIsRecordedAndRaisedInOrderEvenWhenAListenerOpensAnother) {
    Application app;
    std::vector<std::string> first, second;
    app.urlOpened.add([&](const std::string& url) {
        first.push_back(url);
        // Enough openings from inside the listener to make the record grow.
        if (url == "tel://1")
            for (int i = 0; i < 64; ++i) app.openURL("https://example.org/" + std::to_string(i));
    });
    app.urlOpened.add([&](const std::string& url) { second.push_back(url); });

    app.openURL("tel://1");

    ASSERT_EQ(app.openedUrls().size(), 65u);
    EXPECT_EQ(app.openedUrls().front(), "tel://1");
    EXPECT_EQ(first.front(), "tel://1");
    // The second listener hears of the first URL after the first listener's openings,
    // and still gets it intact.
    EXPECT_EQ(second.back(), "tel://1");
    EXPECT_EQ(second.size(), 65u);
}

TEST(UrlOpening, TwoOpensOfOneLinkAreTwoEntries) {
    Application app;
    app.openURL("tel://0123");
    app.openURL("tel://0123");
    EXPECT_THAT(app.openedUrls(), ElementsAre("tel://0123", "tel://0123"));
}

}  // namespace
}  // namespace arl::testing
