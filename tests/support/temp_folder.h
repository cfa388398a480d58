#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "support/case_names.h"

namespace arl::testing {

// A folder of the running test's own under the system's temporary folder, removed with
// all it holds when the object goes. mkdtemp makes the name unique, so two checkouts
// testing at once on one machine never share a folder; the prefix and the test's name
// keep it recognisable.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name =
            (std::filesystem::temp_directory_path() /
             (std::string(prefix) + "-" + testName(test ? test->name() : "") + "-XXXXXX"))
                .string();
        if (!::mkdtemp(name.data()))
            throw std::system_error(errno, std::generic_category(), "mkdtemp " + name);
        path_ = name;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace arl::testing
