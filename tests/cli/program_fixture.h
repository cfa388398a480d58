#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/app_cli.h"
#include "support/temp_folder.h"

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
    testing::TempFolder temp{"arlessons-cli"};
    const std::filesystem::path dataDir = temp.path();
};

}  // namespace arl::cli
