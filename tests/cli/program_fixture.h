#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/app_cli.h"

namespace arl::cli {

// A start-up scene that loads a main scene over 30 frames.
inline const std::string kVisit = ARL_SOURCE_DIR "/tests/cli/fixtures/visit";

// What one run of the program gave.
struct Outcome {
    int code;
    std::string out;
    std::string err;
};

inline Outcome runArlessons(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = runProgram(args, out, err);
    return {code, out.str(), err.str()};
}

// A test of the program with a folder of its own, removed at the end.
class ArlessonsProgram : public ::testing::Test {
protected:
    ArlessonsProgram()
        : dataDir(std::filesystem::temp_directory_path() /
                  ("arlessons-cli-" +
                   std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())) {}
    ~ArlessonsProgram() override { std::filesystem::remove_all(dataDir); }
    std::filesystem::path dataDir;
};

}  // namespace arl::cli
