/*
 * Passes the arguments, without the program's name, to runProgram.
 */
#include <iostream>

#include "cli/app_cli.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return arl::cli::runProgram(args, std::cout, std::cerr);
}
