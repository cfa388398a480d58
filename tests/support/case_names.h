#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace arl::testing {

// A case's label as a test name, which holds letters, digits and underscores only: each
// run of other characters becomes one underscore ("OutCubicAt0.25" -> "OutCubicAt0_25").
inline std::string testName(std::string_view label) {
    std::string name;
    bool gap = false;
    for (char c : label) {
        const bool kept =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!kept) {
            gap = !name.empty();
            continue;
        }
        if (gap) name += '_';
        gap = false;
        name += c;
    }
    return name;
}

// The name generator of a table of cases that carry a `name`: each case is listed under
// its label rather than under its index and a dump of its bytes.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return testName(info.param.name);
    }
};

}  // namespace arl::testing
