#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace arl::cli {

// The arlessons program: parses the command line and runs the command. Exit codes:
// 0 success, 1 content or script errors, 2 usage.
int runProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace arl::cli
